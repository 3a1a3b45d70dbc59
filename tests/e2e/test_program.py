"""The executable, its command line and its command block."""

import os
import pathlib
import re
import struct

import PIL.Image
import pytest

from harness import (LAST_RECORD, MANAGER, PKGDECK, PKGDECK_I386, RUN_I386, header_fields, install, package_of,
                     patch_program, read_tree, run)

VERSION_LINE = "0001000E00000000\n"


def test_needs_only_libraries_that_every_desktop_has():
    allowed = {"libc", "libm", "libgcc_s", "libz", "libX11", "ld-linux", "ld-linux-x86-64"}
    for program in PKGDECK, PKGDECK_I386:
        needed = set(re.findall(r"\(NEEDED\).*\[(.*)\.so", run("readelf", "-d", program, check=True).stdout))
        assert "libX11" in needed and needed <= allowed


def test_prints_its_version_without_reading_a_font():
    assert run(RUN_I386, PKGDECK_I386, "version", "ignored", check=True).stdout == VERSION_LINE
    result = run("strace", "-f", "-e", "trace=file", PKGDECK, "version", check=True)
    assert result.stdout == VERSION_LINE
    assert "/fonts" not in result.stderr
    assert run("sh", "-c", '"$0" version >/dev/full', PKGDECK).returncode == 1


def test_ends_silently_after_a_bad_command_line_or_without_a_display():
    for words in "Install x", "install", "uninstall", "update", "make a b", "make a b c d", "silent":
        result = run(PKGDECK, *words.split())
        assert (result.returncode, result.stdout + result.stderr) == (1, ""), words
    result = run("env", "-u", "DISPLAY", PKGDECK, "version")
    assert (result.returncode, result.stdout) == (1, "")


def test_block_can_name_a_file_beside_the_program(packager):
    installer = packager.installer({"a": "1"})
    offset = header_fields(installer.read_bytes())[0]
    assert install(patch_program("/tmp/missing", named="/tmp/no-such-file")) == 1
    # Not usable, so the command line decides.
    assert run(patch_program("/tmp/elsewhere", named=f"./{installer.name}"), "version").stdout == VERSION_LINE

    patch_program(installer.parent / "setup", named=f"./{installer.name}", offset=offset)
    # Started by its bare name, which in the working folder is another file.
    pathlib.Path("/tmp/setup").write_text("planted")
    run("setup", "silent", cwd="/tmp", env={**os.environ, "PATH": str(installer.parent)}, check=True)
    assert read_tree("/usr/lib/tool") == {"a": "1"}
    assert MANAGER.read_bytes() == PKGDECK.read_bytes()


def test_installs_the_manager_as_it_was_built(packager):
    def records(position):
        return struct.pack("<IH4s", 9, 4, bytes(4)) + struct.pack("<IH", position, 0) + LAST_RECORD

    program = patch_program("/tmp/setup", package_of(packager.installer({"a": "1"})), records=records)
    with program.open("r+b") as file:
        file.seek(9)  # padding in the ELF header
        file.write(b"mark")
    pathlib.Path("/tmp/victim").write_text("kept")
    for planted in "/usr/bin/pkgdeck.tmp", "/usr/share/pixmaps/pyx-soft-manager.png":
        os.symlink("/tmp/victim", planted)

    assert install(program) == 0
    assert MANAGER.read_bytes() == PKGDECK.read_bytes()
    assert MANAGER.stat().st_mode == 0o100755
    assert pathlib.Path("/tmp/victim").read_text() == "kept"
    icon = PIL.Image.open("/usr/share/pixmaps/pyx-soft-manager.png")
    assert (icon.size, icon.mode) == ((48, 48), "RGBA")


def test_an_install_removes_the_half_copy_that_an_older_version_left_at_its_one_name(packager):
    left = pathlib.Path(f"{MANAGER}.tmp")
    left.write_bytes(PKGDECK.read_bytes()[:65536])
    assert install(packager.silent({"a": "1"})) == 0
    assert MANAGER.read_bytes() == PKGDECK.read_bytes()
    assert not left.exists()


def test_bad_restore_records_leave_no_manager(packager):
    faults = [
        lambda at: struct.pack("<IH", at, 0) + struct.pack("<IH", at - 1, 0) + LAST_RECORD,
        lambda at: struct.pack("<IHB", at, 1, 0) + LAST_RECORD,
        lambda at: struct.pack("<IH2s", PKGDECK.stat().st_size - 1, 2, b"") + LAST_RECORD,
        lambda at: struct.pack("<IH", 0, 7924 - 6 - 3),  # the next head doesn't fit
    ]
    for number, records in enumerate(faults):
        package = package_of(packager.installer({"a": "1"}, codename=f"tool{number}"))
        assert install(patch_program("/tmp/setup", package, records=records)) == 0
        assert not list(MANAGER.parent.glob("pkgdeck*")), number


@pytest.mark.parametrize("answer, kept", [("0001000e00000000", True), ("0002000000000000", True),
                                          ("0001000DFFFFFFFF", False), ("FFFFFFFFFFFFFF0", False), ("1.14", False)])
def test_replaces_only_an_older_manager(packager, answer, kept):
    script = f"#!/bin/sh\necho a warning >&2\necho {answer}\n".encode()
    MANAGER.write_bytes(script)
    MANAGER.chmod(0o755)
    assert install(packager.silent({"a": "1"})) == 0
    assert MANAGER.read_bytes() == (script if kept else PKGDECK.read_bytes())
