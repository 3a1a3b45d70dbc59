"""A path that does not begin at the root names a file only in the folder that a program happens to run in, one below
/proc or /dev/fd names another for each process, and one with ".." stops naming it once a folder on its way goes. make
refuses to write such a folder into a package, the installer refuses a package that names one, and the uninstall and the
upgrade leave whatever such a path of an earlier version's record would name, and say so."""

import pathlib
import sys

import pytest

from desktop import NEXT_BUTTON, accept_licence, answer, browse_to, click, close_window, exit_code, see, start
from harness import (MANAGER, PKGDECK, PKGDECK_I386, PROJECT, install, package_of, patch_program, read_record,
                     read_settings, read_tree, recorded_files, run, write_settings, write_tree)

sys.path.append(str(PROJECT / "tests/package"))
import package_format  # noqa: E402

SHARED = pathlib.Path("/opt/shared")
WORK = pathlib.Path("/tmp/work")
USERS_FILES = {"x": "mine", "b": "mine too"}


def test_make_refuses_a_folder_that_names_no_one_place(packager):
    cases = [  # the package's target folder, further [Install] lines, the line at fault
        ("shared", "", 10),
        ("~/apps", "", 10),
        (None, '"files/x" = "etc" "tool.conf"', 11),
        ("/proc/self/cwd/app", "", 10),
        ("/proc/thread-self/cwd/app", "", 10),
        ("/proc/self/fd/3/app", "", 10),
        ("/dev/fd/3/app", "", 10),
        ("//proc/self/cwd", "", 10),
        ("/opt/app/..", "", 10),
        (None, '"files/x" = "/opt" "../proc/self/cwd/x"', 11),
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
    pathlib.Path("/opt/views").mkdir()
    pathlib.Path("/opt/views/cwd").symlink_to("/proc/self/cwd")
    pathlib.Path("/opt/views/fd").symlink_to("/dev/fd")
    pathlib.Path("/opt/views/in").symlink_to("/dev/stdin")
    packages = [
        made_the_old_way(packager, "shared", target=SHARED),
        made_the_old_way(packager, "./shared", target=SHARED),
        made_the_old_way(packager, "opt/shared", target=SHARED),
        made_the_old_way(packager, "etc", more=f'"files/x" = "{SHARED}" "tool.conf"'),
        made_the_old_way(packager, "/proc/self/cwd/shared", target=SHARED),
        made_the_old_way(packager, "/proc/thread-self/cwd/shared", target=SHARED),
        made_the_old_way(packager, "/dev/fd/0/shared", target=SHARED),
        made_the_old_way(packager, "/opt/shared/..", target=SHARED),
        made_the_old_way(packager, "/opt/./shared", target=SHARED),
        packager.installer({"x": "1", "b": "2"}, target="/opt/views/cwd/shared"),
        packager.installer({"x": "1", "b": "2"}, target="/opt/views/fd/0/shared"),
        packager.installer({"in": "1"}, target="/opt/views"),
    ]
    for index, package in enumerate(packages):
        if not isinstance(package, bytes):
            package = package_of(package)
        assert run(patch_program("/tmp/setup", package), "silent", cwd="/opt").returncode == 11, index
        assert run(patch_program("/tmp/setup", package), "silent", cwd="/").returncode == 11, index
    # The wizard says so before it asks anything.
    wizard = start(patch_program("/tmp/setup", packages[0]), cwd="/opt")
    answer("There is a problem with the file installation path. The requested file path is: shared")
    assert exit_code(wizard) == 1
    assert not any(SHARED.iterdir()) and not any(pathlib.Path("/opt/etc").iterdir())
    assert not read_settings() and not MANAGER.exists()


# How earlier versions recorded the files of /opt/shared: from a package whose folder was "shared", installed from /opt;
# from one whose folder was "/proc/self/cwd/shared", installed from /opt; and from one whose folder was
# "/opt/gone/../shared", installed while /opt/gone stood. A record can also name them through a folder that became a
# link to a view of a process or a mount of /proc since it was written, as the ones of views_in_opt, with links,
# further views, ".." and gone folders before or after it. Any folder of such a path may be another for another
# reader: only the last name counts.
SPELLINGS = {"relative": "", "through the process": "/proc/self/cwd/", "through a folder that went": "/opt/gone/../",
             "through a link into the process": "/opt/cwd/opt/",
             "through a mount of /proc": "/opt/procfs/self/cwd/opt/",
             "through a link below a view": "/opt/root/opt/alias/",
             "through a view below a view": "/opt/root/opt/root/opt/",
             "through .. after a view": "/proc/self/cwd/../../../",
             "through a folder that went, then a view": "/opt/gone/../root/opt/",
             "relative, through a link": "alias/",
             "through a folder that went, then a link": "/opt/gone/../alias/"}
CWD_LINK, ROOT_LINK, ALIAS, PROC_MOUNT = (pathlib.Path(f"/opt/{name}") for name in ["cwd", "root", "alias", "procfs"])


@pytest.fixture
def views_in_opt():
    """Links to the working folder and the root of whichever process looks, another to /opt, and a mount of /proc."""
    CWD_LINK.symlink_to("/proc/self/cwd")
    ROOT_LINK.symlink_to("/proc/self/root")
    ALIAS.symlink_to("/opt")
    PROC_MOUNT.mkdir()
    run("mount", "--bind", "/proc", PROC_MOUNT, check=True)
    yield
    run("umount", PROC_MOUNT, check=True)


@pytest.mark.usefixtures("views_in_opt")
@pytest.mark.parametrize("folder", ["/proc/self/cwd", str(CWD_LINK)])
def test_the_folder_chooser_refuses_a_folder_that_names_no_one_place(packager, folder):
    wizard = start(packager.silent({"x": "1"}), cwd=WORK.parent)
    accept_licence()
    browse_to(folder)
    see("will be installed to the following location")
    click(*NEXT_BUTTON)
    answer(f"The specified path is invalid! Unable to create a file at {folder}")
    see("Select a target location")
    close_window()
    answer("Are you sure you want to close this Software Installer")
    assert exit_code(wizard) == 0
    assert not read_settings() and not pathlib.Path(WORK.parent, "x").exists()


def make_relative(codename, spelling=""):
    """Makes the record's install folder and files relative to /opt, or spells /opt another way."""
    values = read_settings()
    for field in ["path", *(f"file{index}" for index in range(len(recorded_files(read_record(codename)))))]:
        key = f"install/{codename}/{field}"
        values[key] = spelling.encode() + values[key].removeprefix(b"/opt/")
    write_settings(values)


def uninstall(codename, cwd, result):
    process = start(PKGDECK, "uninstall", codename, cwd=cwd)
    answer("Are you sure you want to remove this package")
    answer(result)
    return exit_code(process)


@pytest.mark.usefixtures("views_in_opt")
@pytest.mark.parametrize("spelling", SPELLINGS)
def test_the_uninstall_of_a_record_with_relative_paths_leaves_the_files_of_the_folder_that_it_runs_in(packager,
                                                                                                     spelling):
    assert install(packager.silent({"x": "1", "b": "2"}, target=SHARED)) == 0
    make_relative("tool", SPELLINGS[spelling])
    assert recorded_files(read_record("tool")) == [f"{SPELLINGS[spelling]}shared/b", f"{SPELLINGS[spelling]}shared/x"]
    write_tree(WORK / "shared", USERS_FILES)
    left = ("except for files that its record names by paths that lead to no one file, such as "
            f"{SPELLINGS[spelling]}shared/")
    assert uninstall("tool", WORK, left) == 1
    assert read_tree(WORK / "shared") == USERS_FILES
    assert read_tree(SHARED) == {"x": "1", "b": "2"}
    assert not read_record("tool")


@pytest.mark.usefixtures("views_in_opt")
@pytest.mark.parametrize("spelling", SPELLINGS)
def test_an_upgrade_of_a_record_with_relative_paths_changes_nothing(packager, spelling):
    assert install(packager.silent({"x": "1", "b": "2"}, target=SHARED)) == 0
    make_relative("tool", SPELLINGS[spelling])
    write_tree(WORK / "shared", USERS_FILES)
    before = read_settings()
    for version in "1.0", "2.0":
        upgrade = packager.silent({"x": "3", "b": "4"}, version=version)
        assert run(upgrade, "silent", cwd=WORK).returncode == 6
    assert read_tree(WORK / "shared") == USERS_FILES
    assert read_tree(SHARED) == {"x": "1", "b": "2"}
    assert read_settings() == before


# From the root, the records that lead through the working folder name /opt/shared; from elsewhere they name nothing.
WORKING_FOLDERS = {"from the root": "/", "from elsewhere": WORK.parent}


@pytest.mark.usefixtures("views_in_opt")
@pytest.mark.parametrize("folder", WORKING_FOLDERS.values(), ids=WORKING_FOLDERS)
@pytest.mark.parametrize("spelling", SPELLINGS)
def test_a_file_that_another_record_lists_relative_to_its_folder_stays_wherever_the_uninstall_runs(packager,
                                                                                                  spelling, folder):
    for codename, files in ("alpha", {"x": "same", "a": "1"}), ("beta", {"x": "same"}):
        assert install(packager.silent(files, codename=codename, target=SHARED)) == 0
    make_relative("beta", SPELLINGS[spelling])
    assert recorded_files(read_record("beta")) == [f"{SPELLINGS[spelling]}shared/x"]
    # Its upgrade would change x: it stops, and names the package whose record may name x.
    upgrade = packager.silent({"x": "new", "a": "1"}, codename="alpha", version="2.0")
    assert run(upgrade, "silent", cwd=folder).returncode == 10
    wizard = start(upgrade, cwd=folder)
    answer(f"The file path is: {SHARED}/x The record of the package beta may name it by a path without its folder")
    assert exit_code(wizard) == 1
    left = f"except for the file {SHARED}/x, which the record of the package beta may name"
    assert uninstall("alpha", folder, left) == 1
    assert read_tree(SHARED) == {"x": "same"}
    assert not read_record("alpha")


@pytest.mark.usefixtures("views_in_opt")
@pytest.mark.parametrize("folder", WORKING_FOLDERS.values(), ids=WORKING_FOLDERS)
@pytest.mark.parametrize("mode", ["silent", "wizard"])
@pytest.mark.parametrize("spelling", SPELLINGS)
def test_an_upgrade_that_drops_a_file_that_another_record_may_name_keeps_it_and_says_so(packager, spelling, mode,
                                                                                        folder):
    for codename, files in ("alpha", {"x": "same", "a": "1"}), ("beta", {"x": "same"}):
        assert install(packager.silent(files, codename=codename, target=SHARED)) == 0
    make_relative("beta", SPELLINGS[spelling])
    upgrade = packager.silent({"a": "2"}, codename="alpha", version="2.0")
    if mode == "silent":
        assert run(upgrade, "silent", cwd=folder).returncode == 12
    else:
        wizard = start(upgrade, cwd=folder)
        accept_licence()
        answer(f"but {SHARED}/x of the previous version stays: the record of the package beta may name it")
        assert exit_code(wizard) == 1
    assert read_tree(SHARED) == {"x": "same", "a": "2"}
    assert recorded_files(read_record("alpha")) == [f"{SHARED}/a"]


# Where the last name of a path is itself a view of a process, each process that reads it finds a file of its own:
# alpha's x, where alpha's upgrade or uninstall has x as its standard input, and any file of another process.
LAST_NAME_VIEWS = {"/dev/stdin": "/dev/stdin", "/dev/fd/0": "/dev/fd/0", "/proc/self/fd/0": "/proc/self/fd/0",
                   "/proc/self/cwd": "/proc/self/cwd", "a link to /dev/stdin": "/opt/in",
                   "a mount of /proc": f"{PROC_MOUNT}/self/fd/0"}


@pytest.mark.usefixtures("views_in_opt")
@pytest.mark.parametrize("then", ["alpha's upgrade that drops x", "alpha's uninstall"])
@pytest.mark.parametrize("view", LAST_NAME_VIEWS)
def test_a_record_whose_last_name_is_a_view_of_a_process_keeps_each_file_that_it_may_name(packager, view, then):
    for codename, files in ("alpha", {"x": "same", "a": "1"}), ("beta", {"x": "same"}):
        assert install(packager.silent(files, codename=codename, target=SHARED)) == 0
    pathlib.Path("/opt/in").symlink_to("/dev/stdin")
    values = read_settings()
    values["install/beta/file0"] = LAST_NAME_VIEWS[view].encode()
    write_settings(values)
    with open(SHARED / "x") as x:
        if then == "alpha's upgrade that drops x":
            # 12: installed, but x of the previous version stays.
            assert run(packager.silent({"a": "1"}, codename="alpha", version="2.0"), "silent", stdin=x).returncode == 12
            assert recorded_files(read_record("alpha")) == [f"{SHARED}/a"]
        else:
            process = start(PKGDECK, "uninstall", "alpha", stdin=x)
            answer("Are you sure you want to remove this package")
            answer(f"except for the file {SHARED}/a, which the record of the package beta may name")
            assert exit_code(process) == 1
            assert not read_record("alpha")
    assert read_tree(SHARED) == {"x": "same", "a": "1"}


@pytest.mark.usefixtures("views_in_opt")
def test_the_wizard_says_how_a_record_through_a_link_to_a_view_may_name_a_file(packager):
    for codename, files in ("alpha", {"x": "same", "a": "1"}), ("beta", {"x": "same"}):
        assert install(packager.silent(files, codename=codename, target=SHARED)) == 0
    pathlib.Path("/opt/in").symlink_to("/dev/stdin")
    values = read_settings()
    values["install/beta/file0"] = b"/opt/in"
    write_settings(values)
    wizard = start(packager.silent({"x": "new", "a": "1"}, codename="alpha", version="2.0"))
    answer(f"The file path is: {SHARED}/x The record of the package beta may name it by a path without its folder, by "
           "one that leads into /proc or /dev/fd by its text, a link or a mount")
    assert exit_code(wizard) == 1
    assert read_tree(SHARED) == {"x": "same", "a": "1"}


def finished_uninstall(aside):
    """A journal of an uninstall of the package tool that has moved /opt/shared/x aside to `aside`, and whose files go
    next."""
    fields = ["pkgdeck journal 5", "2", "0", "0", "1", str(SHARED), "1", f"{SHARED}/x", aside, "1", "", "", *"0000"]
    return "".join(field + "\0" for field in fields).encode()


# Damaged, or true but for the name that x was moved aside to, which is the user's file in the folder that the next
# operation runs in.
JOURNALS = {"garbage": b"not a journal", "writable by others": b"not a journal",
            "with an aside through the process": finished_uninstall("/proc/self/cwd/victim"),
            "with an aside through a link into the process": finished_uninstall(f"{CWD_LINK}/victim"),
            "with an aside through a mount of /proc": finished_uninstall(f"{PROC_MOUNT}/self/cwd/victim"),
            "with an aside through a folder that went, then a view":
                finished_uninstall(f"/opt/gone/../root{WORK}/victim")}


@pytest.mark.usefixtures("views_in_opt")
@pytest.mark.parametrize("damage", JOURNALS)
def test_a_journal_that_cannot_be_acted_on_is_named_in_every_mode(packager, damage):
    assert install(packager.silent({"x": "1"}, target=SHARED)) == 0
    write_tree(WORK, {"victim": "the user's"})
    journal = pathlib.Path("/etc/pyxcfg/pyx/.~tool.journal")
    journal.write_bytes(JOURNALS[damage])
    journal.chmod(0o666 if damage == "writable by others" else 0o600)
    upgrade = packager.silent({"x": "2"}, version="2.0")
    assert run(upgrade, "silent", cwd=WORK).returncode == 8
    said = f"can't be used. The file path is: {journal}"
    for mode in upgrade, (PKGDECK, "uninstall", "tool"):
        process = start(*mode, cwd=WORK) if isinstance(mode, tuple) else start(mode, cwd=WORK)
        answer(said)
        assert exit_code(process) == 1
    assert read_tree(SHARED) == {"x": "1"} and read_record("tool") and journal.exists()
    assert read_tree(WORK) == {"victim": "the user's"}
