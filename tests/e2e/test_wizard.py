"""The road of an end user: the self-installing file's wizard, the uninstall and the removal of the manager."""

import contextlib
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys

import pytest

from desktop import (CHECK_BOX, NEXT_BUTTON, PATIENCE_SECONDS, accept_licence, answer, browse_to, click,
                     close_window, eventually, exit_code, press, see, start, wait_for_front_window, xdotool)
from harness import (MANAGER, PKGDECK, PKGDECK_I386, RUN_I386, SANDBOX_LAYERS, SHARED_SETTINGS, USER_HOME,
                     USER_ID, as_user, changed_files, header_fields, held_script, install, packed_version, read_record,
                     read_tree, release_scripts, run, users_copy, write_tree)
from update_server import UpdateServer

TARGET = pathlib.Path("/opt/tool")
OLD_FILES = {"a": "old a", "b/c": "old c"}
SUCCESS = "Installation completed successfully"
ASK_UNINSTALL = "Are you sure you want to remove this package"
ASK_REMOVE_MANAGER = "Are you sure you want to remove Package Deck"
SCREEN = 1280, 1024


@pytest.fixture(autouse=True)
def sudo(fake_programs):
    fake_programs(sudo='exec "$@"')


@pytest.fixture
def installed(packager):
    assert install(packager.silent(OLD_FILES, target=TARGET)) == 0


def assert_old_version_is_intact():
    assert {name: text for name, text in read_tree(TARGET).items() if not name.endswith(".tmp")} == OLD_FILES
    assert read_record("tool")["ver"] == packed_version(1, 0)


def leave_target_page():
    """Browse keeps the focus once its dialog has closed, and Return would press it again: Next is clicked."""
    see("Select a target location")
    click(*NEXT_BUTTON)


def finish(wizard, text=SUCCESS):
    answer(text)
    return exit_code(wizard)


def uninstall(codename, *command):
    process = start(*(command or [MANAGER]), "uninstall", codename)
    answer(ASK_UNINSTALL)
    return process


@contextlib.contextmanager
def running(path):
    """Makes the file a program in use."""
    content = path.read_bytes()
    shutil.copy("/bin/sleep", path)
    process = start(path, "600")
    yield
    process.kill()
    process.wait()
    path.write_bytes(content)


def test_from_the_first_install_to_the_removal_of_the_manager(packager, fake_programs):
    fake_programs(**{"xdg-open": 'echo "$@" >/tmp/opened'})
    folder = pathlib.Path("/opt/my hello")
    write_tree(folder, {"mine.txt": "my own"})
    wizard = start("sh", packager.example())
    see("Select setup language")
    click(40, 342)
    eventually(lambda: os.path.exists("/tmp/opened"))
    # The link keeps the focus that the click gave it, and Tab goes on to the start button.
    press("Tab", "Return")
    answer("Welcome to the Software Installer")
    answer("Important information")  # not without the tick
    click(*CHECK_BOX)
    press("Return")
    accept_licence()
    see("Select a target location")
    click(60, 136)  # back to the licence, which has to be accepted again
    answer("End User License Agreement")
    accept_licence()
    browse_to(folder)
    leave_target_page()
    assert finish(wizard) == 0
    assert (folder / "hello").stat().st_mode & 0o777 == 0o755
    assert pathlib.Path("/tmp/opened").read_text() == "https://languages.example.invalid/app_lang_opts.php?app=hello\n"

    wizard = start("sh", packager.installer({"new": "2"}, codename="hello", version="2.0"))
    accept_licence()
    assert finish(wizard) == 0
    assert read_tree(folder) == {"mine.txt": "my own", "new": "2"}

    wizard = start("sh", packager.installer({"bin/x": "x"}, target=TARGET, more='[Deprecates]\n"hello" = "2"'))
    accept_licence()
    answer("Removal of deprecated software packages")
    answer(ASK_UNINSTALL, "Escape")
    answer("Uninstallation procedure was canceled")
    answer("Do you want to continue with partial removal", "Escape")
    answer("Removal of deprecated software packages")
    answer(ASK_UNINSTALL)
    answer("The package was successfully uninstalled")
    assert finish(wizard) == 0
    assert not read_record("hello")

    refused = start(MANAGER, "remove")
    assert finish(refused, "Remove these packages before removal") == 1
    process = uninstall("tool")
    answer("The package was successfully uninstalled")
    answer(ASK_REMOVE_MANAGER)
    assert finish(process, "Package deck was removed successfully") == 0

    left = {path for path in changed_files() if not path.startswith(f"{SHARED_SETTINGS.parent}/")}
    assert left == {"/opt/my hello/mine.txt", "/usr/share/pixmaps/pyx-soft-manager.png"}
    assert not TARGET.exists()


def test_an_ordinary_user_installs_and_uninstalls(packager):
    user = as_user()
    folder = USER_HOME / "apps"
    folder.mkdir()
    os.chown(folder, USER_ID, USER_ID)
    wizard = start(*user, "sh", packager.installer(OLD_FILES))
    accept_licence()
    answer("Select a target location")
    answer("There is no access to write a file")
    browse_to(folder)
    leave_target_page()
    assert finish(wizard) == 0
    assert read_tree(folder) == OLD_FILES

    copy = users_copy()
    process = uninstall("tool", *user, copy)
    answer("The package was successfully uninstalled")
    answer(ASK_REMOVE_MANAGER)
    assert finish(process, "The Package deck is removed now") == 0
    assert not read_tree(folder) and not read_record("tool", USER_HOME / ".pyx") and not os.path.exists(copy)


def test_the_i386_build_shows_its_wizard_without_installed_fonts(packager):
    installer = packager.installer(OLD_FILES, target=TARGET)
    assert run("mount", "-t", "tmpfs", "none", "/usr/share/fonts").returncode == 0
    wizard = start(RUN_I386, PKGDECK_I386, "install", installer, str(header_fields(installer.read_bytes())[0]))
    accept_licence()
    assert finish(wizard) == 0
    assert read_tree(TARGET) == OLD_FILES


def test_the_wizard_goes_on_after_a_hang_up(packager):
    installer = packager.installer(OLD_FILES, target=TARGET)
    wizard = start(PKGDECK, "install", installer, str(header_fields(installer.read_bytes())[0]))
    see("End User License Agreement")
    wizard.send_signal(signal.SIGHUP)
    accept_licence()
    assert finish(wizard) == 0
    assert read_tree(TARGET) == OLD_FILES


def test_closing_and_aborting_change_nothing(packager, installed):
    installer = packager.installer({"a": "new a"}, version="2.0", **held_script("pre"))
    wizard = start("sh", installer)
    see("End User License Agreement")
    close_window()
    assert finish(wizard, "Are you sure you want to close this Software Installer") == 0

    wizard = start("sh", installer)
    accept_licence()
    see("Software is installing")
    close_window()
    click(60, 92)  # neither that nor the licence's row may leave a running install
    answer("Software is installing", "Escape")
    answer("Are you sure you want to abort installation")
    see("Software is installing")
    release_scripts()
    assert finish(wizard, "Installation was aborted") == 1
    assert_old_version_is_intact()


def test_the_abort_question_goes_when_the_install_ends(packager):
    installer = packager.installer({"a": "new a"}, target=TARGET, **held_script("pre"))
    wizard = start("sh", installer)
    accept_licence()
    see("Software is installing")
    press("Escape")
    see("Are you sure you want to abort installation")
    release_scripts()
    # The question closes as No; Escape on the finish page then asks nothing.
    see(SUCCESS)
    press("Escape")
    assert finish(wizard) == 0
    assert read_tree(TARGET) == {"a": "new a"}


def test_a_file_in_use_stops_the_upgrade_and_the_uninstall(packager, installed):
    wizard = start("sh", packager.installer({"a": "new a", "b/c": "new c"}, version="2.0"))
    see("End User License Agreement")
    with running(TARGET / "b/c"):
        accept_licence()
        answer("Failed to update the existing file", "Escape")
        assert finish(wizard, "Backup of existing file failed") == 1

        process = uninstall("tool")
        answer("Failed to delete the existing file", "Escape")
        assert finish(process, "Uninstallation procedure was canceled") == 1
    assert_old_version_is_intact()

    write_tree(TARGET, {"a.bkp": "my own"})
    with running(TARGET / "b/c"):
        process = uninstall("tool")
        see("Failed to delete the existing file")
    press("Return")
    answer("The package was successfully uninstalled")
    assert finish_declining_removal(process) == 0
    assert read_tree(TARGET)["a.bkp"] == "my own" and not (TARGET / "a").exists() and MANAGER.exists()


def finish_declining_removal(process):
    answer(ASK_REMOVE_MANAGER, "Escape")
    return exit_code(process)


def test_a_full_disk_is_reported(packager):
    TARGET.mkdir()
    assert run("mount", "-t", "tmpfs", "-o", "size=64k", "none", TARGET).returncode == 0
    assert install(packager.silent(OLD_FILES, target=TARGET)) == 0
    wizard = start("sh", packager.installer({"a": "x" * 200_000}, version="2.0"))
    accept_licence()
    assert finish(wizard, "File cannot be written to the target location") == 1
    assert_old_version_is_intact()

    wizard = start("sh", packager.installer({"a": "x" * 200_000}, codename="other"))
    accept_licence()
    browse_to(TARGET)
    see("does not contain enough free writable space")


def test_packages_that_fail_the_start_checks(packager, installed):
    damaged = packager.installer(OLD_FILES, version="2.0")
    damaged.write_bytes(damaged.read_bytes()[:-10])
    for installer, message in [
        (damaged, "The installation package appears to be damaged"),
        (packager.installer(OLD_FILES, version="0.9"), "Newer software version has already been installed"),
        (packager.installer(OLD_FILES), "No update is required"),
        (packager.installer({"a": "other"}, codename="other", target=TARGET), "does not belong to this package"),
    ]:
        assert finish(start("sh", installer), message) == 1
    assert_old_version_is_intact()


def test_the_finish_page_starts_programs_by_their_exact_path(packager):
    record = '#!/bin/sh\nprintf "%s\\n" "$0" "$@" >>/tmp/started\n'
    more = '"run" = $pgm "run", 755\n[Run]\n"Now" = $pgm "run", yes, "-x y"\n"Never" = $pgm "run", no, "z"'
    wizard = start("sh", packager.installer(more=more, sources={"run": record}))
    accept_licence()
    folder = pathlib.Path('/opt/a" b')
    folder.mkdir()
    browse_to(folder)
    leave_target_page()
    see(SUCCESS)
    click(*NEXT_BUTTON)
    assert exit_code(wizard) == 0
    assert pathlib.Path("/tmp/started").read_text().splitlines() == [f"{folder}/run", "-x", "y"]


def test_removals_that_fail_are_not_reported_as_done(installed):
    process = start(MANAGER, "uninstall", "tool/ver")
    answer("Select setup language")
    assert finish(process, "The specified package is not installed") == 1

    # The user may delete the files, but not the shared record.
    run("chown", "-R", str(USER_ID), TARGET)
    assert finish(uninstall("tool", *as_user(), MANAGER), "Internal error in Package deck occurred") == 1
    process = uninstall("tool")
    answer("The package was successfully uninstalled")
    assert finish_declining_removal(process) == 0

    process = start(*as_user(), MANAGER, "remove")
    answer(ASK_REMOVE_MANAGER)
    assert finish(process, "Package deck cannot be removed") == 1
    assert MANAGER.exists() and list(SANDBOX_LAYERS.glob("usr/upper/share/applications/*.desktop"))


def job_window_is_hidden():
    """The window that says what an uninstall or a removal is doing, titled "Package deck", is not on the screen."""
    return not run("xdotool", "search", "--onlyvisible", "--name", "^Package deck$").stdout.split()


def test_questions_and_reports_hide_the_window_of_their_job(installed):
    # Otherwise an empty white window stands behind each of them, its one line hidden under the question.
    process = start(MANAGER, "uninstall", "tool")
    for text in ASK_UNINSTALL, "The package was successfully uninstalled", ASK_REMOVE_MANAGER, "removed successfully":
        see(text)
        eventually(job_window_is_hidden, lambda: f"a window stands behind {text!r}")
        press("Return")
    assert exit_code(process) == 0


def test_a_deprecated_package_that_is_unticked_stays(packager):
    for codename in "first", "second":
        assert install(packager.silent({"a": "a"}, codename=codename)) == 0
    wizard = start("sh", packager.installer(OLD_FILES, target=TARGET, more='[Deprecates]\n"first" = *\n"second" = *'))
    accept_licence()
    see("Removal of deprecated software packages")
    click(218, 91)
    click(*NEXT_BUTTON)
    answer("Some packages are not selected for removal")
    answer(ASK_UNINSTALL)
    answer("The package was successfully uninstalled")
    assert finish(wizard) == 0
    assert read_record("first") and not read_record("second")


def uninstall_each(codenames):
    """The last of them is the last package, after which the manager offers to remove itself."""
    for codename in codenames:
        process = uninstall(codename)
        answer("The package was successfully uninstalled")
        if codename == codenames[-1]:
            answer(ASK_REMOVE_MANAGER, "Escape")
        assert exit_code(process) == 0 and not read_record(codename)


def hold_shared_locks(folder):
    """An ordinary user's process that holds a shared lock of each kind on every file in the folder, until killed."""
    script = ("import fcntl, glob, sys\n"
              f"files = [open(path, 'rb') for path in glob.glob('{folder}/*')]\n"
              "for file in files:\n"
              "    fcntl.lockf(file, fcntl.LOCK_SH)\n"
              "    fcntl.flock(file, fcntl.LOCK_SH)\n"
              "print(len(files), flush=True)\n"
              "sys.stdin.read()\n")
    holder = start(*as_user(), sys.executable, "-c", script, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    return holder, int(holder.stdout.readline() or 0)


def test_another_users_locks_hold_back_no_install_upgrade_or_uninstall(packager):
    assert install(packager.silent(OLD_FILES, target=TARGET)) == 0
    holder, locked = hold_shared_locks(SHARED_SETTINGS)
    try:
        assert locked >= 2
        for program, code in [(packager.silent({"a": "1"}, codename="other"), 0),
                              (packager.silent(OLD_FILES, version="2.0", target=TARGET), 0),
                              (packager.silent(OLD_FILES, version="2.0", target=TARGET), 12)]:
            assert subprocess.run([program, "silent"], timeout=PATIENCE_SECONDS).returncode == code
        uninstall_each(["tool", "other"])
    finally:
        holder.kill()
    assert not read_record("tool") and not read_record("other")


def test_eight_packages_installed_at_once_are_all_recorded(packager):
    codenames = [f"tool{number}" for number in range(8)]
    for round in range(10):
        programs = [packager.silent({"a": str(round)}, codename=codename, version=f"1.{round}",
                                    target=f"/opt/{codename}") for codename in codenames]
        installs = [start(program, "silent") for program in programs]
        assert [process.wait(PATIENCE_SECONDS) for process in installs] == [0] * 8
        assert [read_record(codename).get("ver") for codename in codenames] == [packed_version(1, round)] * 8
    uninstall_each(codenames)
    assert not any(pathlib.Path(f"/opt/{codename}/a").exists() for codename in codenames)


def test_a_long_name_gives_way_to_the_sentences_around_it_and_fills_both_lines_of_a_heading(packager):
    name = "Scientific Spreadsheet Workbench Professional Edition 2026 for Laboratories and Schools"
    wizard = start("sh", packager.installer({"a": "1"}, more=f'[Strings]\nENG.name = "{name}"'))
    accept_licence()
    # The steps beside it come between the lines of the sentence, as they are read.
    see("Scientific Spreadsheet Workbench")
    see("will be installed to the following location:")
    leave_target_page()
    assert finish(wizard) == 0

    manager = start(MANAGER)
    see("Scientific Spreadsheet Workbench Professional Edition 2026")
    close_window()
    assert exit_code(manager) == 0

    server = UpdateServer()
    server.offer("tool", "2.0")
    updater = start(MANAGER, "update", "tool", "normal")
    see("New version of Scientific Spreadsheet Workbench Professional")
    answer("is available", "Escape")
    assert exit_code(updater) == 0


def front_window_place():
    """The front window's position and size on the screen, without the window manager's frame."""
    geometry = xdotool("getwindowgeometry", wait_for_front_window())
    return [int(number) for number in re.search(r"Position: (\d+),(\d+).*Geometry: (\d+)x(\d+)", geometry, re.S).groups()]


def answer_centred_on_the_screen(text):
    """The title bars of the window manager shift a window down a little, and one centred on its owner twice."""
    see(text)
    x, y, width, height = front_window_place()
    assert abs(x + width // 2 - SCREEN[0] // 2) < 10 and 0 <= y + height // 2 - SCREEN[1] // 2 < 50, (text, x, y)
    press("Return")


def test_messages_without_an_owner_on_the_screen_stand_in_its_centre(packager, installed):
    process = start(MANAGER, "uninstall", "tool")
    answer_centred_on_the_screen(ASK_UNINSTALL)
    answer_centred_on_the_screen("The package was successfully uninstalled")
    answer_centred_on_the_screen(ASK_REMOVE_MANAGER)
    answer_centred_on_the_screen("Package deck was removed successfully")
    assert exit_code(process) == 0


def test_a_message_with_a_long_path_stays_on_the_screen(packager):
    folder = "/opt/" + "/".join(f"folder {index} of a long path" for index in range(9)) + "/at its very end"
    assert len(folder) == 236
    assert install(packager.silent({"last file": "1"}, target=folder)) == 0
    wizard = start("sh", packager.installer({"last file": "2"}, codename="other", target=folder))
    see("does not belong to this package")
    x, y, width, height = front_window_place()
    assert x >= 0 and x + width <= SCREEN[0], (x, width)
    see("folder 8 of a long path/at its very end/last file")
    assert finish(wizard, "does not belong to this package") == 1
