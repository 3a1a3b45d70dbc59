"""A path that does not begin at the root names a file only in the folder that a program happens to run in. make refuses
to write one into a package, the installer refuses a package that names one, and the uninstall and the upgrade leave
whatever such a path of an earlier version's record would name."""

import pathlib
import sys

from desktop import answer, exit_code, start
from harness import (MANAGER, PKGDECK, PKGDECK_I386, PROJECT, install, package_of, patch_program, read_record,
                     read_settings, read_tree, recorded_files, run, write_settings, write_tree)

sys.path.append(str(PROJECT / "tests/package"))
import package_format  # noqa: E402

SHARED = pathlib.Path("/opt/shared")
WORK = pathlib.Path("/tmp/work")
USERS_FILES = {"x": "mine", "b": "mine too"}


def test_make_refuses_a_folder_that_is_not_absolute(packager):
    cases = [  # the package's target folder, further [Install] lines, the line at fault
        ("shared", "", 10),
        ("~/apps", "", 10),
        (None, '"files/x" = "etc" "tool.conf"', 11),
    ]
    for target, more, line in cases:
        folder = packager.scenario({"x": "1"}, target=target, more=more)
        result = run(PKGDECK, "make", "scenario", "out", PKGDECK_I386, cwd=folder)
        assert (result.returncode, result.stdout) == (
            1, f"(i) Loading scenario... ERROR:\n - at line {line}: error code 29!\n"), (target, more)
        assert not (folder / "out").exists()


def made_the_old_way(packager, folder, **options):
    """A package as make wrote it before it refused relative folders: one whose folder was /opt/shared, which then
    reads `folder`."""
    package = package_format.read(package_of(packager.installer({"x": "1", "b": "2"}, **options)))
    for strings in [package[package_format.STRINGS], *(table for _, table in package[package_format.LANGUAGES])]:
        strings[:] = [(key, folder if text == str(SHARED) else text) for key, text in strings]
    return package_format.seal(package_format.pack(package))


def test_the_installer_refuses_a_package_whose_files_would_go_where_it_runs(packager):
    SHARED.mkdir(parents=True)
    pathlib.Path("/opt/etc").mkdir()
    packages = [
        made_the_old_way(packager, "shared", target=SHARED),
        made_the_old_way(packager, "./shared", target=SHARED),
        made_the_old_way(packager, "opt/shared", target=SHARED),
        made_the_old_way(packager, "etc", more=f'"files/x" = "{SHARED}" "tool.conf"'),
    ]
    for package in packages:
        assert run(patch_program("/tmp/setup", package), "silent", cwd="/opt").returncode == 11
        assert run(patch_program("/tmp/setup", package), "silent", cwd="/").returncode == 11
    # The wizard says so before it asks anything.
    wizard = start(patch_program("/tmp/setup", packages[0]), cwd="/opt")
    answer("There is a problem with the file installation path. The requested file path is: shared")
    assert exit_code(wizard) == 1
    assert not any(SHARED.iterdir()) and not any(pathlib.Path("/opt/etc").iterdir())
    assert not read_settings() and not MANAGER.exists()


def make_relative(codename):
    """Makes the record's install folder and files relative to /opt, as a package whose folder was "shared" recorded
    them when it was installed from /opt."""
    values = read_settings()
    for field in ["path", *(f"file{index}" for index in range(len(recorded_files(read_record(codename)))))]:
        key = f"install/{codename}/{field}"
        values[key] = values[key].removeprefix(b"/opt/")
    write_settings(values)


def uninstall(codename, cwd, result):
    process = start(PKGDECK, "uninstall", codename, cwd=cwd)
    answer("Are you sure you want to remove this package")
    answer(result)
    return exit_code(process)


def test_the_uninstall_of_a_record_with_relative_paths_leaves_the_files_of_the_folder_that_it_runs_in(packager):
    assert install(packager.silent({"x": "1", "b": "2"}, target=SHARED)) == 0
    make_relative("tool")
    assert recorded_files(read_record("tool")) == ["shared/b", "shared/x"]
    write_tree(WORK / "shared", USERS_FILES)
    assert uninstall("tool", WORK, "except for files that its record names without the folder that they are in") == 1
    assert read_tree(WORK / "shared") == USERS_FILES
    assert read_tree(SHARED) == {"x": "1", "b": "2"}
    assert not read_record("tool")


def test_an_upgrade_of_a_record_with_relative_paths_changes_nothing(packager):
    assert install(packager.silent({"x": "1", "b": "2"}, target=SHARED)) == 0
    make_relative("tool")
    write_tree(WORK / "shared", USERS_FILES)
    before = read_settings()
    for version in "1.0", "2.0":
        upgrade = packager.silent({"x": "3", "b": "4"}, version=version)
        assert run(upgrade, "silent", cwd=WORK).returncode == 6
    assert read_tree(WORK / "shared") == USERS_FILES
    assert read_tree(SHARED) == {"x": "1", "b": "2"}
    assert read_settings() == before


def test_a_file_that_another_record_lists_relative_to_its_folder_stays_wherever_the_uninstall_runs(packager):
    for codename, files in ("alpha", {"x": "same", "a": "1"}), ("beta", {"x": "same"}):
        assert install(packager.silent(files, codename=codename, target=SHARED)) == 0
    make_relative("beta")
    assert recorded_files(read_record("beta")) == ["shared/x"]
    assert uninstall("alpha", "/", "The package was successfully uninstalled") == 0
    assert read_tree(SHARED) == {"x": "same"}
    assert not read_record("alpha")
