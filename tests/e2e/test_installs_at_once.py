"""Installs and uninstalls of one package take turns, so that its record always lists what lies on disk."""

import pathlib
import subprocess

from desktop import PATIENCE_SECONDS, accept_licence, answer, close_window, eventually, exit_code, see, start
from harness import (MANAGER, SHARED_SETTINGS, held_script, install, packed_version, read_record, read_tree,
                     recorded_files, release_scripts)

TARGET = pathlib.Path("/opt/tool")
FILES_EACH = 40
UP_TO_DATE = 12
SLOW_SCRIPT = '[Scripts]\npre = "pre"'


def files_on_disk():
    return sorted(str(path) for path in TARGET.rglob("*") if not path.is_dir())


def test_installs_of_one_package_at_once_keep_its_record_true(packager):
    # Each version of the package has files of its own, so that an install that went unseen leaves files unlisted.
    # The script widens the time between the comparison with what is installed and the new record.
    programs = [packager.silent({f"set{number}/file{index}": f"{number}" for index in range(FILES_EACH)}, target=TARGET,
                                more=SLOW_SCRIPT, sources={"pre": "sleep 0.1"})
                for number in range(8)]
    for round_number in range(10):
        started = programs[:2] if round_number % 2 == 0 else programs
        installs = [subprocess.Popen([program, "silent"]) for program in started]
        codes = [install.wait(300) for install in installs]
        # 12: the same files were just installed by the install before it.
        assert set(codes) <= {0, UP_TO_DATE}, f"round {round_number}: {codes}"
        listed = sorted(recorded_files(read_record("tool")))
        assert listed == files_on_disk(), f"round {round_number}"
        assert len(listed) == FILES_EACH, f"round {round_number}"


TURN = SHARED_SETTINGS / ".~tool.install-turn"
UNDER_WAY = "Another installation or removal of this package is under way"


def test_closing_the_start_form_ends_the_wait_for_the_turn(packager):
    holder = subprocess.Popen([packager.silent({"a": "1"}, **held_script("pre")), "silent"])
    eventually(TURN.exists, lambda: "the first install took no turn")
    wizard = start("sh", packager.installer({"a": "2"}, version="2.0"))
    see("Loading package configuration")
    close_window()
    answer(UNDER_WAY)
    assert exit_code(wizard) == 1
    release_scripts()
    assert holder.wait(PATIENCE_SECONDS) == 0


def test_a_package_that_replaces_its_own_major_version_updates_it_within_its_turn(packager):
    assert install(packager.silent({"a": "1", "old": "x"}, target=TARGET)) == 0
    wizard = start("sh", packager.installer({"a": "2"}, version="2.0", target=TARGET, more='[Deprecates]\n"tool" = "1"'))
    accept_licence()
    answer("Installation completed successfully")
    assert exit_code(wizard) == 0
    assert read_record("tool")["ver"] == packed_version(2, 0)
    assert read_tree(TARGET)["a"] == "2"


def test_the_longest_codename_installs_updates_and_uninstalls(packager):
    codename = "c" * 255
    assert install(packager.silent({"a": "1"}, codename=codename, target=TARGET)) == 0
    assert install(packager.silent({"a": "2"}, codename=codename, version="2.0", target=TARGET)) == 0
    assert read_record(codename)["ver"] == packed_version(2, 0)
    process = start(MANAGER, "uninstall", codename)
    answer("Are you sure you want to remove this package")
    answer("The package was successfully uninstalled")
    # The last package is gone, and the manager offers to go too.
    answer("Are you sure you want to remove Package Deck", "Escape")
    assert exit_code(process) == 0
    assert not read_record(codename)
    assert not TARGET.exists()
