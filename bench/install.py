"""make and the silent install, against dpkg-deb and dpkg, the wizard against the silent install, and an install, an
upgrade and an uninstall beside many other packages against a fresh install there.

Everything is written to memory file systems.
"""

import io
import os
import pathlib
import shutil
import struct
import subprocess
import zlib

from _sandbox import harness
from _timing import best_seconds, report_ratio
import desktop

SOURCES = pathlib.Path("/usr/share/go-1.19/src")
TARGET = pathlib.Path("/tmp/target")
DPKG_ROOT = pathlib.Path("/tmp/dpkg")
OTHERS = pathlib.Path("/tmp/others")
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


def read_node(stream):
    """A node of a settings file, as its value and its children by name."""
    value = stream.read(*struct.unpack("<H", stream.read(2)))
    children = {}
    while stream.read(1) == b"\1":
        name = stream.read(*stream.read(1)).rstrip(b"\0").decode()
        children[name] = read_node(stream)
    return value, children


def encode_node(value, children):
    parts = [struct.pack("<H", len(value)), value]
    for name, child in children.items():
        parts += [b"\1", bytes([len(name)]), name.encode(), encode_node(*child)]
    return b"".join(parts + [b"\0"])


def records_of_many_packages(count, files):
    """The records' file of `count` packages of these files each, in folders of their own below OTHERS, which exist:
    one package is installed, and its record copied."""
    forget_installs()
    call(packager.silent(files, codename="other", target=OTHERS / "0"), "silent")
    store = harness.SHARED_SETTINGS / "install"
    stream = io.BytesIO(store.read_bytes())
    assert stream.read(4) == b"PYXC"
    _, records = read_node(stream)
    value, fields = records.pop("other")
    for number in range(count):
        moved = {name: (field[0].replace(str(OTHERS / "0").encode(), str(OTHERS / str(number)).encode()), field[1])
                 for name, field in fields.items()}
        records[f"other{number}"] = value, moved
        for name in files:
            (OTHERS / str(number) / name).parent.mkdir(parents=True, exist_ok=True)
    return b"PYXC" + encode_node(b"", records)


def cpu_seconds(command, answer=lambda: None):
    """The processor time that the program takes, whatever it waits for; `answer` answers its questions."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    answer()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    assert process.returncode == 0, command
    return usage.ru_utime + usage.ru_stime


def compare_beside_many_records():
    """Beside 200 other packages of 1,000 files each, which the records list: an install that finds its files in its
    way, an upgrade and an uninstall, each against a fresh install there."""
    files = {f"{number // 100}/{number}": f"{number}\n" * 100 for number in range(1000)}
    first = packager.silent(files, codename="tool", target=TARGET)
    changed = {name: text * 2 for name, text in files.items()}
    second = packager.silent(changed, codename="tool", version="2.0", target=TARGET)
    store = records_of_many_packages(200, files)
    print(f"records of 200 packages of 1,000 files: {len(store) / MEGABYTE:.1f} MB")

    def beside_others(then=lambda: None):
        def prepare():
            shutil.rmtree(TARGET, ignore_errors=True)
            shutil.rmtree(harness.SHARED_SETTINGS, ignore_errors=True)
            harness.SHARED_SETTINGS.mkdir(parents=True)
            (harness.SHARED_SETTINGS / "install").write_bytes(store)
            then()
        return prepare

    def uninstall_answered():
        desktop.answer("Are you sure you want to remove this package")
        desktop.answer("The package was successfully uninstalled")

    def seconds(command, prepare, answer=lambda: None):
        """The least of three runs, each after an untimed prepare()."""
        times = []
        for _ in range(3):
            prepare()
            times.append(cpu_seconds(command, answer))
        return min(times)

    fresh = seconds([second, "silent"], beside_others())
    cases = {"install with its 1,000 files in its way": ([second, "silent"], lambda: harness.write_tree(TARGET, changed)),
             "upgrade of 1,000 files": ([second, "silent"], lambda: call(first, "silent")),
             "uninstall of 1,000 files": ([harness.PKGDECK, "uninstall", "tool"], lambda: call(first, "silent"))}
    for what, (command, then) in cases.items():
        ours = seconds(command, beside_others(then), uninstall_answered if "uninstall" in command else lambda: None)
        report_ratio(f"CPU, {what} / fresh install, beside 200", ours, fresh, 2)
    shutil.rmtree(OTHERS, ignore_errors=True)


compare_with_dpkg()
compare_file_counts()
compare_wizard_with_silent()
compare_beside_many_records()
