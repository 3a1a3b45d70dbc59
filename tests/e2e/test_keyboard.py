"""The wizard driven by the keyboard alone, as a user without a mouse would, in a Latin and a Cyrillic layout."""

import pathlib
import time

from desktop import (accept_licence, answer, close_window, contains, eventually, exit_code, front_window,
                     has_handled_all_sent_so_far, press, read_window, screenshot, see, start, windows_of_client)
from harness import MANAGER, held_script, install, read_record, read_tree, release_scripts, run
from update_server import UpdateServer

# The wizard's elements, as boxes of its window.
VIEWER = 196, 68, 616, 366
CHECK_BOX = 194, 370, 545, 388
NEXT_BUTTON = 510, 392, 612, 420
BROWSE_BUTTON = 508, 140, 592, 170
FOLDER_FIELD = 216, 140, 504, 170
# Those of other windows.
LANGUAGE_LIST = 20, 92, 360, 308
REPLACED_LIST = 205, 78, 605, 355
FILE_LIST = 3, 52, 497, 258
INSTALL_BUTTON = 240, 414, 364, 448
LAST_LINE = "The very last line."
PROPOSED = "/usr/lib/tool"
CHOSEN = pathlib.Path("/opt/chosen")
TARGET = pathlib.Path("/opt/tool")


def settled():
    """The front window, once two looks a moment apart agree."""
    looks = [screenshot()]

    def agree():
        time.sleep(0.2)
        looks.append(screenshot())
        return looks[-1].tobytes() == looks[-2].tobytes()

    eventually(agree, lambda: "the window keeps changing")
    return looks[-1]


def part(picture, box):
    return picture.crop(box).tobytes()


def tab_moves_focus(before, to, away_from=()):
    """Tab makes `to` look focused, and the elements `away_from` look as they did before they had the focus."""
    press("Tab")
    eventually(lambda: part(screenshot(), to) != part(before, to), lambda: f"{to} shows no focus")
    after = settled()
    for box, unfocused in away_from:
        assert part(after, box) == part(unfocused, box), f"{box} still looks focused"
    return after


def clipboard():
    return run("xclip", "-o", "-selection", "clipboard").stdout


def test_a_keyboard_alone_installs_with_latin_and_cyrillic_layouts(packager):
    licence = "\n".join(f"Clause {number} of the licence." for number in range(1, 80)) + "\n" + LAST_LINE
    wizard = start("sh", packager.installer({"a": "1"}, sources={"licence.txt": licence}))
    see("End User License Agreement")
    assert not contains(read_window(), LAST_LINE)

    # The page's first stop, the viewer, has the focus from the start; then the check box and, once it is enabled,
    # the Next button.
    start_shot = settled()
    box_focused = tab_moves_focus(start_shot, CHECK_BOX)
    assert part(box_focused, VIEWER) != part(start_shot, VIEWER), "the viewer still looks focused"
    tab_moves_focus(box_focused, VIEWER, [(CHECK_BOX, start_shot)])
    press("End")
    see(LAST_LINE)
    press("Tab", "space")
    ticked = settled()
    tab_moves_focus(ticked, NEXT_BUTTON)
    press("shift+Tab")
    eventually(lambda: part(screenshot(), NEXT_BUTTON) == part(ticked, NEXT_BUTTON))

    # Return on the check box goes on, and the new page's first stop, the path field, takes the focus.
    press("Return")
    see("Select a target location")
    arrived = settled()
    run("setxkbmap", "ru", check=True)
    browsing = tab_moves_focus(arrived, BROWSE_BUTTON)
    assert part(browsing, FOLDER_FIELD) != part(arrived, FOLDER_FIELD), "the path field showed no focus"
    # Return presses the focused button, and does not go on to the install.
    press("Return")
    see("New folder")
    # The keys that bear A, C and V, which are Cyrillic letters in this layout.
    press("ctrl+Cyrillic_ef", "ctrl+Cyrillic_es")
    eventually(lambda: clipboard() == PROPOSED, lambda: f"copied {clipboard()!r}")
    CHOSEN.mkdir()
    run("sh", "-c", f"printf %s {CHOSEN} | xclip -selection clipboard >/dev/null 2>&1", check=True)
    eventually(lambda: clipboard() == str(CHOSEN))
    press("ctrl+Cyrillic_ef", "ctrl+Cyrillic_em", "Return", "Return")

    see("Select a target location")
    tab_moves_focus(settled(), NEXT_BUTTON)
    press("Return")
    see("Installation completed successfully")
    press("Return")
    assert exit_code(wizard) == 0
    assert read_tree(CHOSEN) == {"a": "1"}


def test_the_abort_question_is_offered_only_while_the_install_can_stop(packager):
    installer = packager.installer({"a": "1"}, target=TARGET, **held_script("post"))
    wizard = start("sh", installer)
    accept_licence()
    see("Software is installing")
    # The record is saved before the last script runs: the files are in place, and there is nothing left to stop.
    eventually(lambda: read_record("tool"))
    see("Removing temporary items")
    installing = front_window()
    windows = windows_of_client(installing)
    press("Escape")
    # A question would be a window more, made before the Escape key had been handled.
    has_handled_all_sent_so_far(installing)
    assert windows_of_client(installing) == windows and front_window() == installing
    release_scripts()
    see("Installation completed successfully")
    press("Return")
    assert exit_code(wizard) == 0
    assert read_tree(TARGET) == {"a": "1"}


def shows_focus_until_tab(box):
    """The element in the box of the front window looks focused now, and not after one Tab."""
    focused = settled()
    press("Tab")
    eventually(lambda: part(screenshot(), box) != part(focused, box), lambda: f"{box} showed no focus")


def test_lists_show_their_focus_with_or_without_a_chosen_row(packager):
    assert install(packager.silent({"x": "1"}, codename="old", target="/opt/old")) == 0
    folder = packager.scenario({"a": "1"}, more='[Deprecates]\n"old" = *', sources={"licence.index": "".join(
        f'{language} = "licence.txt"\n' for language in ("ENG", "DEU", "JPN"))})
    scenario = folder / "scenario"
    scenario.write_text(scenario.read_text().replace("langs = ENG", "langs = ENG DEU JPN"))
    wizard = start("sh", packager.make(folder, "scenario"))
    see("Select setup language")
    shows_focus_until_tab(LANGUAGE_LIST)
    press("Tab", "Return")
    accept_licence()
    see("Removal of deprecated software packages")
    shows_focus_until_tab(REPLACED_LIST)
    close_window()
    answer("Are you sure you want to close this Software Installer")
    assert exit_code(wizard) == 0


def test_the_save_dialog_shows_its_focus_and_the_offer_gets_it_back(packager):
    assert install(packager.silent({"a": "old"}, target=TARGET)) == 0
    server = UpdateServer()
    server.offer("tool", "2.0", f"{server.https}/tool.tar")
    updater = start(MANAGER, "update", "tool", "normal")
    see("New version of Tool is available")
    offered = settled()
    press("Return")
    see("All files")
    shows_focus_until_tab(FILE_LIST)
    press("Escape")
    see("New version of Tool is available")
    eventually(lambda: part(screenshot(), INSTALL_BUTTON) == part(offered, INSTALL_BUTTON),
               lambda: "Install has not the focus back")
    press("Escape")
    assert exit_code(updater) == 0
