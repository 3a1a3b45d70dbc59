"""Installs of one package started together take turns, so that its record always lists what lies on disk."""

import pathlib
import subprocess

from harness import read_record, recorded_files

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
