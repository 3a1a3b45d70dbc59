"""First installs and upgrades, without the wizard."""

import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import time

import pytest

from desktop import answer, exit_code, start
from harness import (MANAGER, PKGDECK_I386, PROJECT, RUN_I386, SHARED_SETTINGS, USER_HOME, USER_ID, as_user, install,
                     mount_empty, package_of, packed_version, patch_program, read_record, read_settings, read_tree,
                     recorded_files, run, write_tree)

sys.path.append(str(PROJECT / "tests/package"))
import package_format  # noqa: E402

TOOL = pathlib.Path("/usr/lib/tool")
MENU = pathlib.Path("/usr/share/applications")
MANAGER_ENTRY = "pyx-software-packages-management.desktop"


def mode_of(path):
    return path.stat().st_mode & 0o7777


def test_a_real_tree_equals_its_source(packager):
    folder = packager.scenario({"empty": "", "a b/$x `y`": "1", "\U0001F4E6/\U0001F4E6": "2", "large": bytes(200_001)})
    for name in "go", "net", "runtime":
        shutil.copytree(f"/usr/share/go-1.19/src/{name}", folder / "files" / name)
    sources = [path.relative_to(folder / "files") for path in (folder / "files").rglob("*") if path.is_file()]
    assert len(sources) > 2000

    program = patch_program("/tmp/setup", package_of(packager.make(folder, "scenario")))
    assert install(program) == 0
    run("diff", "-r", folder / "files", TOOL, check=True)
    assert sorted(recorded_files(read_record("tool"))) == sorted(str(TOOL / path) for path in sources)
    assert mode_of(TOOL / "empty") == 0o664
    assert install(program) == 12


def test_the_example_gets_its_record_and_menu_entries(packager):
    result = run(patch_program("/tmp/setup", package_of(packager.example())), "silent", check=True)
    assert result.stdout == "Installing Hello into /usr/lib/hello\nHello is installed. Start it with /usr/lib/hello/hello\n"
    assert not list(pathlib.Path("/tmp").glob("pkgdeck*"))

    record = read_record("hello")
    assert abs(struct.unpack("<I", record.pop("utime"))[0] - time.time()) < 600
    assert sorted(recorded_files(record)) == sorted(f"/usr/lib/hello/{name}" for name in (
        "hello", "hello.png", "doc/about.txt", "doc/changes.txt", "greeting.txt"))
    # Which folders the install made, each with its device, inode and birth time where the file system keeps one.
    identities = [record.pop(f"dirid{index}") for index in range(2)]
    assert all(re.fullmatch(rb"\d+:\d+(:\d+\.\d+)?", identity) for identity in identities), identities
    assert {field: value for field, value in record.items() if not field.startswith("file")} == {
        "ver": packed_version(1, 2), "lang": b"\0\0", "path": b"/usr/lib/hello", "name": b"Hello",
        "updates": b"https://example.org/hello/releases", "support": b"https://example.org/hello/support",
        "publisher": b"https://example.org/hello", "icon": b"/usr/lib/hello/hello.png",
        "shortc": b"\1\0\0\0", "shortc0": b"/usr/share/applications//pyx-hello.desktop",
        "cplns0": b"Say hello now", "cplcs0": b"/usr/lib/hello/hello",
        "dirs": b"\2\0\0\0", "dir0": b"/usr/lib/hello", "dir1": b"/usr/lib/hello/doc"}
    settings = read_settings()
    assert (settings["lang/current"], settings["installer/app"]) == (b"\0\0", b"/usr/bin/pkgdeck")
    assert settings["installer/shortcut"] == b"/usr/share/applications//pyx-software-packages-management.desktop"
    run("desktop-file-validate", record["shortc0"], settings["installer/shortcut"], check=True)


def test_an_upgrade_changes_adds_and_drops(packager):
    old = {"same": "s", "changed": "1", "old/deep/file": "o", "mixed/old": "o", "deleted by hand": "d"}
    new = {"same": "s", "changed": "2", "new/file": "n", "deleted by hand": "d"}
    first = packager.silent(old, more='[Menu]\n"Old" = $pgm "same", $pgm "same"')
    assert install(first) == 0 and (MENU / "pyx-old.desktop").exists()
    write_tree(TOOL, {"mixed/own": "mine"})
    (TOOL / "deleted by hand").unlink()
    untouched = (TOOL / "same").stat().st_ino

    twice = '[Menu]\n"New" = $pgm "same", $pgm "same"\n"new" = $pgm "same", $pgm "same"\n[Run]\n"Go" = $pgm "same", no, "-x"'
    second = packager.silent(new, version="1.1", more=twice)
    assert install(second) == 0
    assert read_tree(TOOL) == {**new, "mixed/own": "mine"} and not (TOOL / "old").exists()
    assert (TOOL / "same").stat().st_ino == untouched
    assert (MENU / "pyx-new.desktop").exists() and not (MENU / "pyx-old.desktop").exists()
    record = read_record("tool")
    assert (record["ver"], record["cplcs0"]) == (packed_version(1, 1), b'"/usr/lib/tool/same" -x')
    assert sorted(recorded_files(record)) == sorted(str(TOOL / name) for name in new) and "file4" not in record
    assert (install(second), install(first)) == (12, 4)


def test_a_newer_version_with_the_same_contents_applies_its_modes(packager):
    def version(number, modes):
        lines = [f'"text" = $pgm "{name}", {mode}' for name, mode in zip("abcd", modes)]
        assert install(packager.silent(version=number, more="\n".join(lines), sources={"text": "same"})) == 0
        return [mode_of(TOOL / name) for name in "abcd"]

    assert version("1.0", ["600", "755+", "755+", "755"]) == [0o600, 0o4555, 0o4555, 0o755]
    assert version("1.1", ["644", "755", "", "755+"]) == [0o644, 0o755, 0o664, 0o4555]
    assert read_record("tool")["ver"] == packed_version(1, 1)


def test_an_upgrade_removes_no_current_file_and_no_system_folder(packager):
    mount_empty("/opt")
    os.mkdir("/etc/shared.d")
    assert install(packager.silent(more='"text" = $pgm "bin//x"\n"text" = $pgm "../../etc/shared.d/y"\n'
                                   '"text" = $pgm "./old/./z"', target="/opt/tool", sources={"text": "1"})) == 0
    assert install(packager.silent({"bin/x": "1"}, version="2.0", target="/opt/tool")) == 0
    assert os.listdir("/opt/tool") == ["bin"] and read_tree("/opt/tool") == {"bin/x": "1"}
    assert os.listdir("/etc/shared.d") == []


def test_the_i386_build_continues_what_the_x86_64_build_began(packager):
    options = {"more": 'x32."32" = $pgm "bits"\nx64."64" = $pgm "bits"', "sources": {"32": "32", "64": "64"}}
    assert install(packager.silent({"a": "1", "b": "1"}, **options)) == 0
    assert read_tree(TOOL) == {"a": "1", "b": "1", "bits": "64"}
    MANAGER.unlink()
    package = package_of(packager.installer({"a": "2"}, version="2.0", **options))
    assert install(patch_program("/tmp/setup", package, PKGDECK_I386), [RUN_I386]) == 0
    assert read_tree(TOOL) == {"a": "2", "bits": "32"}
    assert MANAGER.read_bytes() == PKGDECK_I386.read_bytes()


def test_an_ordinary_user_gets_a_record_of_their_own(packager):
    target, user = USER_HOME / "tool", as_user()
    assert install(packager.silent({"a": "1"}), user) == 8
    assert install(packager.silent({"a": "1"}, target=target), user) == 0
    assert read_tree(target) == {"a": "1"} and not MANAGER.exists()
    assert recorded_files(read_record("tool", USER_HOME / ".pyx")) == [f"{target}/a"] and not read_record("tool")

    # With root's rights the record moves to the shared store, and nothing is left to hide it.
    assert install(packager.silent({"b": "2"}, version="2.0", target=target), ["env", f"HOME={USER_HOME}"]) == 0
    assert recorded_files(read_record("tool")) == [f"{target}/b"] and not read_record("tool", USER_HOME / ".pyx")

    (USER_HOME / ".pyx/install").chmod(0o444)
    assert install(packager.silent({"a": "1"}, codename="other", target=USER_HOME / "other"), user) == 11


def test_a_strict_umask_leaves_what_root_writes_open_to_every_user(packager):
    """sudo passes the user's umask on."""
    strictly = ["sh", "-c", 'umask 077; exec "$0" "$@"']
    target = pathlib.Path("/opt/tool")
    program = packager.silent({"share/doc/readme": "r"}, target=target, more='"run" = $pgm "bin/run", 755',
                              sources={"run": "#!/bin/sh\necho works\n"})
    assert install(program, strictly) == 0
    folders = [target, *(path for path in target.rglob("*") if path.is_dir()), SHARED_SETTINGS.parent, SHARED_SETTINGS]
    assert {str(folder): mode_of(folder) for folder in folders} == {str(folder): 0o755 for folder in folders}
    assert mode_of(target / "share/doc/readme") == 0o664
    assert run(*as_user(), target / "bin/run").stdout == "works\n"
    assert all(mode_of(path) & 0o004 for path in SHARED_SETTINGS.iterdir())

    # The tool for settings keeps a file's mode, and makes a new store that all may read.
    kept = mode_of(SHARED_SETTINGS / "installer")
    run(*strictly, PROJECT / "tools/set_setting.py", "installer/temp", "/tmp", check=True)
    assert mode_of(SHARED_SETTINGS / "installer") == kept
    run(*strictly, PROJECT / "tools/set_setting.py", "installer/temp", "/tmp", "/tmp/new/store", check=True)
    assert [mode_of(path) for path in map(pathlib.Path, ["/tmp/new", "/tmp/new/store", "/tmp/new/store/installer"])] == \
        [0o755, 0o755, 0o644]


# Waits for the folder that root makes, then puts a link to another file in its place, as the user who owns the folder
# above may.
SWAP_FOR_A_LINK = """
import os, sys, time
folder, target = sys.argv[1:]
deadline = time.monotonic() + 60
while not os.path.isdir(folder):
    if time.monotonic() > deadline:
        sys.exit("root made no folder")
os.rename(folder, folder + ".made")
os.symlink(target, folder)
"""


def test_root_gives_its_mode_to_no_link_that_replaced_a_new_folder(packager):
    """Each mkdir returns a second late, which gives the user time to swap the folder that it made."""
    apps, secret = USER_HOME / "apps", pathlib.Path("/etc/secret")
    commands = {"install": [packager.silent({"a": "1"}, target=apps / "pkg"), "silent"],
                "settings tool": [PROJECT / "tools/set_setting.py", "installer/temp", "/tmp", apps / "pkg"]}
    outcomes = {}
    for name, command in commands.items():
        user = as_user()
        shutil.rmtree(apps, ignore_errors=True)
        apps.mkdir()
        os.chown(apps, USER_ID, USER_ID)
        secret.write_text("root's")
        secret.chmod(0o600)
        swapper = subprocess.Popen([*user, sys.executable, "-c", SWAP_FOR_A_LINK, apps / "pkg", secret])
        late = ["strace", "-f", "-o", "/dev/null", "-e", "inject=mkdir:delay_exit=1000000"]
        failed = run(*late, *command).returncode != 0
        outcomes[name] = failed, swapper.wait(60), mode_of(secret)
    assert outcomes == {name: (True, 0, 0o600) for name in commands}


def test_scripts_get_the_folder_as_one_argument_and_cannot_fail_the_install(packager):
    target = "/opt/a b; $(c)"
    scripts = {"pre": 'test -e "$1" || echo "$# $1 $(stat -c %a "${0%/*}")"; kill -9 $$', "post": '#!/bin/sh\ncat "$1/a"; exit 3'}
    program = packager.silent({"a": "done"}, target=target, more='[Scripts]\npre = "pre"\npost = "post"', sources=scripts)
    assert run(program, "silent", check=True).stdout == f"1 {target} 700\ndone"


def test_an_unchanged_file_that_the_script_deletes_is_written_again(packager):
    assert install(packager.silent({"same": "s", "changed": "1"})) == 0
    new = {"same": "s", "changed": "2"}
    assert install(packager.silent(new, version="2.0", more='[Scripts]\npre = "pre"', sources={"pre": 'rm -r "$1"'})) == 0
    assert read_tree(TOOL) == new


def test_a_damaged_package_changes_nothing(packager):
    sound = package_of(packager.installer({"a": "1"}, codename="to.l", more='[Deprecates]\n"ol.d" = *'))
    body = package_format.unseal(sound)
    damaged = [b"", sound[:-20], sound[:60] + bytes([sound[60] ^ 1]) + sound[61:], package_format.seal(body[:-9]),
               package_format.seal(body.replace(b"to.l", b"to/l")), package_format.seal(body.replace(b"ol.d", b'ol"d'))]
    before = sorted(os.listdir("/usr/lib"))
    assert [install(patch_program("/tmp/setup", package)) for package in damaged] == [2] * len(damaged)
    assert sorted(os.listdir("/usr/lib")) == before and not read_settings() and not MANAGER.exists()


def with_a_file_twice(packager, target):
    """A program with a package whose two entries go to one place, as make would refuse to write it."""
    installer = packager.installer({"a": "1"}, more='"files/a" = $pgm "./x"', target=target)
    body = package_format.unseal(package_of(installer))
    assert body.count(b"./x") == 1
    return patch_program(installer.with_suffix(".silent"), package_format.seal(body.replace(b"./x", b"./a")))


def test_what_is_in_the_way_stops_a_first_install(packager):
    twice = "a file twice"
    cases = [  # the package's files, further lines, what lies there, the exit code
        ({"a": "1"}, "", {"a": "another"}, 10),
        ({"a": "1"}, "", {"a/x": ""}, 9),
        ({"a/b": "1"}, "", {"a": ""}, 9),
        ({"a": "1"}, "", {"a.tmp/x": ""}, 1),
        ({"a": "1", "a.bkp": "2"}, "", {}, 1),
        ({"a": "1", "a.tmp": "2"}, "", {}, 1),
        ({"a": "1"}, twice, {}, 1),
        ({"a": ""}, "", {}, 12),
        ({}, 'x32."scenario" = $pgm "a"', {}, 12),
    ]
    for target in None, TOOL:
        for files, more, present, code in cases:
            shutil.rmtree(TOOL, ignore_errors=True)
            write_tree(TOOL, present)
            program = (with_a_file_twice(packager, target) if more == twice else
                       packager.silent(files, more=more, target=target))
            assert install(program) == code, (files, more, present)
            assert read_tree(TOOL) == present and not read_record("tool")

    # The install writes at names of its own, and a link at the name that older versions wrote to leads it nowhere.
    TOOL.mkdir()
    (TOOL / "a.tmp").symlink_to("/etc/planted")
    assert install(packager.silent({"a": "1"})) == 0 and not os.path.exists("/etc/planted")


def menu_item(name, program):
    return f'[Menu]\n"{name}" = $pgm "{program}", $pgm "{program}"'


def test_an_entry_of_the_longest_name_is_installed_and_upgraded(packager):
    entry = MENU / f"pyx-{'l' * 240}.desktop"
    for number, program in (1, "a"), (2, "b"):
        assert install(packager.silent({program: "x"}, version=f"{number}.0", more=menu_item("L" * 240, program))) == 0
        assert f"\nExec={TOOL / program}\n" in entry.read_text(), number
    assert sorted(path.name for path in MENU.glob("pyx-*")) == sorted([entry.name, MANAGER_ENTRY])


@pytest.mark.parametrize("held", [{}, {"theirs": "kept"}], ids=["empty", "holding a file"])
def test_a_folder_where_an_entry_would_go_is_kept_and_blocks_nothing(packager, held):
    folder = MENU / "pyx-dir.desktop"
    folder.mkdir(parents=True)
    write_tree(folder, held)
    for version in "1.0", "2.0":
        assert install(packager.silent({"a": version}, version=version, more=menu_item("Dir", "a"))) == 0, version
        assert read_tree(folder) == held and not list(SHARED_SETTINGS.glob(".~*journal*")), version
    process = start(MANAGER, "uninstall", "tool")
    answer("Are you sure you want to remove this package")
    answer("The package was successfully uninstalled")
    answer("Are you sure you want to remove Package Deck", "Escape")
    assert exit_code(process) == 0
    assert not read_record("tool") and not TOOL.exists() and read_tree(folder) == held


def test_a_damaged_installation_stops_an_upgrade(packager):
    assert install(packager.silent({"a": "1"})) == 0
    upgrade = packager.silent({"a": "2"}, version="2.0")
    records = SHARED_SETTINGS / "install"
    sound = records.read_bytes()
    records.write_bytes(sound.replace(b"files\0\0\0\4\0\1\0\0\0", b"files\0\0\0\4\0\xff\xff\xff\xff"))
    assert install(upgrade) == 6
    records.write_bytes(sound)
    shutil.rmtree(TOOL)
    assert install(upgrade) == 5


def test_a_running_program_keeps_the_old_version_whole(packager):
    def version(number):
        sources = {"text": number, "program": pathlib.Path("/bin/sleep").read_bytes() + number.encode()}
        return packager.silent(version=number, more='"text" = $pgm "a"\n"program" = $pgm "sleep", 755', sources=sources)

    # An overlay doesn't know that a file is being run.
    TOOL.mkdir()
    run("mount", "-t", "tmpfs", "plain", TOOL, check=True)
    assert install(version("1.0")) == 0
    upgrade = version("2.0")
    with subprocess.Popen([TOOL / "sleep", "600"]) as running:
        code = install(upgrade)
        running.kill()
    assert (code, (TOOL / "a").read_text()) == (7, "1.0") and not list(TOOL.glob("*.bkp"))
    assert install(upgrade) == 0 and sorted(os.listdir(TOOL)) == ["a", "sleep"]
