"""The manager's window: what it lists, and its links, refresh, language switch, uninstall and removal."""

import pathlib
import struct

from desktop import (answer, click, close_window, eventually, exit_code, open_menu, press, see, start,
                     wait_for_front_window)
from harness import MANAGER, USER_HOME, as_user, install, read_record, read_settings, run
from update_server import BEFORE_NETWORK_TIME_OUT, UpdateServer

OPENED = pathlib.Path("/tmp/opened")
ASK_UNINSTALL = "Are you sure you want to remove this package"

# Places in the window.
LANGUAGE_SWITCH = 712, 37
SECOND_ROW = 150, 140
UNINSTALL_BUTTON = 665, 270
WEB_LINKS = [(470, 335), (470, 355), (470, 375)]
CONTROL_LINKS = [(145, 380), (145, 400)]
REMOVE_LINK = 90, 456
REFRESH_BUTTON = 665, 455


def add_package(packager, codename, **options):
    assert install(packager.silent({"file": codename}, codename=codename, **options)) == 0


def test_window_refreshes_uninstalls_and_removes_the_manager(packager):
    add_package(packager, "aardvark", version="1.2.3")
    manager = start(MANAGER)
    see("version 1.2.3")
    add_package(packager, "buffalo", version="40.50")
    click(*REFRESH_BUTTON)
    see("Buffalo")
    click(*SECOND_ROW)
    see("version 40.50")

    for codename, shown_next in ("buffalo", "version 1.2.3"), ("aardvark", "No software packages installed"):
        assert read_record(codename)
        click(*UNINSTALL_BUTTON)
        answer("Are you sure you want to remove this package")
        answer("successfully uninstalled")
        see(shown_next)
        assert not read_record(codename)

    click(*REMOVE_LINK)
    answer("Are you sure you want to remove Package Deck")
    answer("removed successfully")
    assert exit_code(manager) == 0
    assert not MANAGER.exists()


def test_ordinary_user_sees_roots_packages_and_switches_the_language(packager):
    add_package(packager, "aardvark")
    manager = start(*as_user(), MANAGER)
    see("Aardvark")
    open_menu(*LANGUAGE_SWITCH)
    press("Down", "Down", "Down", "Return")
    see("Installierte Pakete")
    assert read_settings(USER_HOME / ".pyx")["lang/current"] == struct.pack("<H", 2)
    close_window()
    assert exit_code(manager) == 0


def test_window_closes_while_a_check_is_pending(packager):
    add_package(packager, "aardvark")
    server = UpdateServer()
    server.replies["/check?id=aardvark&os=lin"] = None
    manager = start(MANAGER)
    see("Checking for installed software packages")
    eventually(lambda: server.requests)
    close_window()
    assert manager.wait(BEFORE_NETWORK_TIME_OUT) == 0


def test_only_control_links_run_programs(packager, fake_programs):
    fake_programs(**{name: f'echo "{name} $# $1" >> {OPENED}' for name in ("xdg-open", "gnome-open", "trap")})
    add_package(packager, "aardvark", more="""
        [Software]
        publish_URL = "trap publisher"
        support_URL = "/tmp/fake-programs/trap"
        updates_URL = "https://example.invalid/a b"
        [Run]
        "Gone away" = "/tmp/fake-programs" "trap gone", no
        "Configure" = "/tmp/fake-programs" "trap", no, "--configure"
        """)
    start(MANAGER)
    see("Request support")
    for place in WEB_LINKS:
        click(*place)
    # The last web link keeps the focus of its click; the control links follow it, and open by key too.
    press("Tab", "Return", "Tab", "space")
    eventually(lambda: OPENED.exists() and "--configure" in OPENED.read_text())
    assert OPENED.read_text().splitlines() == ["gnome-open 1 https://example.invalid/a b", "trap 1 --configure"]


def test_the_keyboard_uninstalls_only_the_chosen_package(packager):
    for codename, version in ("aardvark", "1.1"), ("buffalo", "2.2"), ("cheetah", "3.3"):
        add_package(packager, codename, version=version)
    start(MANAGER)
    see("version 1.1")
    # The list has the focus, and the row of the package shown is chosen, so Down moves on from it.
    press("Down")
    see("version 2.2")
    press("Tab", "Return")
    answer(ASK_UNINSTALL, "Escape")
    answer("Uninstallation procedure was canceled")
    # The list is read again; the package and the focus on its Uninstall button stay.
    see("version 2.2")
    press("Return")
    answer(ASK_UNINSTALL)
    answer("successfully uninstalled")
    assert [bool(read_record(codename)) for codename in ("aardvark", "buffalo", "cheetah")] == [True, False, True]
    # Its neighbour takes its place, and the focus goes back to the list rather than to a package nobody chose.
    see("version 3.3")
    press("Up")
    see("version 1.1")


def owner_on_screen():
    """Whether the front window, a dialog, names as its owner a window that is on the screen. The window manager keeps
    a dialog in front and gives it the focus by that owner; one on a hidden window may stay behind the window under it,
    on a busy machine, as the keys go to that one."""
    owner = run("xprop", "-id", wait_for_front_window(), "WM_TRANSIENT_FOR").stdout.split()[-1]
    return "Map State: IsViewable" in run("xwininfo", "-id", owner).stdout


def test_the_uninstalls_questions_and_report_stay_with_the_manager(packager):
    """The uninstall's form steps aside while it asks and while it reports."""
    add_package(packager, "aardvark")
    start(MANAGER)
    see("Aardvark")
    click(*UNINSTALL_BUTTON)
    see(ASK_UNINSTALL)
    assert owner_on_screen()
    press("Return")
    see("successfully uninstalled")
    assert owner_on_screen()


def test_the_keyboard_reaches_the_removal_of_the_manager(packager):
    add_package(packager, "aardvark")
    manager = start(MANAGER)
    see("Aardvark")
    press("Tab", "Return")
    answer(ASK_UNINSTALL)
    answer("successfully uninstalled")
    see("No software packages installed")
    # From Refresh, which has the focus, back to the link.
    press("shift+Tab", "Return")
    answer("Are you sure you want to remove Package Deck")
    answer("removed successfully")
    assert exit_code(manager) == 0
    assert not MANAGER.exists()
