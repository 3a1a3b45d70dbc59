"""make and the silent install, against dpkg-deb and dpkg, and the wizard against the silent install.

Everything is written to memory file systems.
"""

import os
import pathlib
import shutil
import subprocess
import zlib

from _sandbox import harness
from _timing import best_seconds, report_ratio
import desktop

SOURCES = pathlib.Path("/usr/share/go-1.19/src")
TARGET = pathlib.Path("/tmp/target")
DPKG_ROOT = pathlib.Path("/tmp/dpkg")
MEGABYTE = 1_000_000
PACKAGE_HEADER_SIZE = 49

packager = harness.Packager(pathlib.Path("/tmp/packager"))


def call(*command, **options):
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True, **options)


def sample_tree():
    """3,000 real files, about 55 MB."""
    paths = sorted((path for path in SOURCES.rglob("*") if path.is_file()), key=lambda path: (path.stat().st_size, path))
    chosen = paths[::-2][:3000]
    return {str(path.relative_to(SOURCES)): path.read_bytes() for path in chosen}


def forget_installs():
    for folder in TARGET, harness.SHARED_SETTINGS, DPKG_ROOT:
        shutil.rmtree(folder, ignore_errors=True)
    harness.write_tree(DPKG_ROOT / "var/lib/dpkg", {"status": ""})


def install_seconds(program):
    return best_seconds(lambda: call(program, "silent"), prepare=forget_installs)


def report_size(what, size, limit):
    print(f"{what:60} {size / MEGABYTE:9.2f} MB (goal {limit / MEGABYTE:.2f}){' MISSED' if size > limit else ''}")


def peak_memory(*command, **options):
    return int(harness.run("/usr/bin/time", "-f", "%M", *command, check=True, **options).stderr) * 1024


def compare_with_dpkg():
    files = sample_tree()
    payload = sum(map(len, files.values()))
    print(f"{len(files)} files, {payload / MEGABYTE:.1f} MB, {os.cpu_count()} cores")
    folder = packager.scenario(files, target=TARGET)
    control = "Package: tool\nVersion: 1\nArchitecture: all\nMaintainer: nobody\nDescription: sample\n"
    harness.write_tree("/tmp/deb", {"DEBIAN/control": control})
    harness.write_tree("/tmp/deb/tool", files)

    make = harness.PKGDECK, "make", "scenario", "/tmp/tool.run", harness.PKGDECK_I386
    report_ratio("make / dpkg-deb -Zgzip -z9", best_seconds(lambda: call(*make, cwd=folder), runs=3),
                 best_seconds(lambda: call("dpkg-deb", "-Zgzip", "-z9", "-b", "/tmp/deb", "/tmp/tool.deb"), runs=1), 1 / 3)
    package = harness.package_of("/tmp/tool.run")
    one_call = zlib.compress(zlib.decompress(package[PACKAGE_HEADER_SIZE:]), 9)
    report_size("package, against one deflate call and 1%", len(package), len(one_call) * 1.01)

    program = harness.patch_program("/tmp/setup", package)
    dpkg = "dpkg", f"--root={DPKG_ROOT}", "--force-unsafe-io", "-i", "/tmp/tool.deb"
    report_ratio("silent install / dpkg --force-unsafe-io -i", install_seconds(program),
                 best_seconds(lambda: call(*dpkg), prepare=forget_installs), 0.8)
    report_size("peak memory of make", peak_memory(*make, cwd=folder), 2 * payload + 40 * MEGABYTE)
    report_size("peak memory of the install", peak_memory(program, "silent"), 1.5 * payload + 40 * MEGABYTE)


def compare_file_counts():
    def seconds(count):
        files = {f"{number // 100}/{number}": f"{number}\n" * 100 for number in range(count)}
        folder = packager.scenario(files, target=TARGET)
        make = best_seconds(lambda: call(harness.PKGDECK, "make", "scenario", "out", harness.PKGDECK_I386, cwd=folder))
        return make, install_seconds(harness.patch_program("/tmp/setup", harness.package_of(folder / "out")))

    for what, many, few in zip(("make", "silent install"), seconds(20_000), seconds(2_000)):
        report_ratio(f"{what}, 20,000 files / 2,000", many, few, 12)


def compare_wizard_with_silent():
    """Times the job from its first script to its last, which leaves out the start and the user's clicks."""
    stamps = pathlib.Path("/tmp/stamps")
    program = packager.silent(sample_tree(), target=TARGET, more='[Scripts]\npre = "stamp"\npost = "stamp"',
                              sources={"stamp": f"#!/bin/sh\ndate +%s.%N >>{stamps}\n"})

    def wizard():
        process = desktop.start(program)
        desktop.accept_licence()
        desktop.eventually(lambda: len(stamps.read_text().split()) == 2)
        desktop.answer("Installation completed successfully")
        assert desktop.exit_code(process) == 0

    def seconds(install):
        forget_installs()
        stamps.write_text("")
        install()
        first, last = map(float, stamps.read_text().split())
        return last - first

    runs = [(seconds(wizard), seconds(lambda: call(program, "silent"))) for _ in range(5)]
    report_ratio("the wizard's install page / silent install", *map(min, zip(*runs)), 1.2)


compare_with_dpkg()
compare_file_counts()
compare_wizard_with_silent()
