"""Where an install stops because another program put something at a target while the wizard waited, the finish page
says what lies there, names the path whole where the page has room for it, and never cuts the advice after it."""

import os
import pathlib
import shutil

import pytest

from desktop import CHECK_BOX, NEXT_BUTTON, click, exit_code, press, screenshot, see, start
from harness import PROJECT, read_record

SCREENSHOTS = PROJECT / "build/screenshots"
# A short path, one of 124 characters, and one of 235.
PATHS = {
    "short": "/opt/tool/README",
    "124 characters": "/usr/share/doc/scientific-spreadsheet-workbench/examples/configuration/"
                      "laboratory-measurements-with-units.conf",
    "235 characters": "/usr/share/doc/scientific-spreadsheet-workbench-professional-edition/examples/configuration/"
                      "laboratories/measurements/with/units/and/their/conversions/between/systems/"
                      "laboratory-measurements-with-units.conf",
}
LICENCE = "Use it as you like."
ADVICE = {"ENG": "Find out whose file it is, then try again", "FRA": "Vérifiez à qui il appartient, puis réessayez"}


def installer_in(packager, language, path):
    """A self-installing file in that language alone, of the one file at the path."""
    target = pathlib.Path(path)
    folder = packager.scenario(target=target.parent, more=f'"x" = $pgm "{target.name}"', sources={"x": "ours"})
    scenario = (folder / "scenario").read_text()
    (folder / "scenario").write_text(scenario.replace("langs = ENG", f"langs = {language}")
                                     .replace("ENG.pgm", f"{language}.pgm"))
    (folder / "licence.index").write_text(f'{language} = "licence.txt"\n')
    return packager.make(folder, "scenario")


def put_at(path, kind):
    path.parent.mkdir(parents=True, exist_ok=True)
    if kind == "file":
        path.write_text("another program's")
    elif kind == "folder":
        path.mkdir()
    else:
        path.symlink_to("/opt/another/program")


def stopped_while_the_licence_waits(packager, language, path, kind="file"):
    """The wizard, on its finish page, of an install that another program put something at its target before."""
    assert pathlib.Path(path).parts[1] in ("opt", "usr") and not os.path.lexists(path)
    wizard = start("sh", installer_in(packager, language, path))
    see(LICENCE)
    put_at(pathlib.Path(path), kind)
    click(*CHECK_BOX)
    click(*NEXT_BUTTON)
    return wizard


@pytest.mark.parametrize("kind", ["file", "folder", "link"])
def test_the_finish_page_says_what_another_program_put_at_the_target(packager, kind):
    path = PATHS["short"]
    wizard = stopped_while_the_licence_waits(packager, "ENG", path, kind)
    said = {"file": f"another program put a file at {path}, or another package came to list the file there",
            "folder": f"another program put a folder at {path}, where the package puts a file",
            "link": f"another program put a link at {path}, where the package puts a file"}
    see(f"Installation was stopped and undone: while it ran, {said[kind]}")
    see(f"Find out whose {kind} it is, then try again")
    press("Return")
    assert exit_code(wizard) == 1
    assert not read_record("tool")
    assert os.path.lexists(path)


@pytest.mark.parametrize("length", PATHS)
@pytest.mark.parametrize("language", ["ENG", "FRA", "JPN"])
def test_the_finish_page_shows_the_path_and_the_advice_after_it(packager, language, length):
    path = PATHS[length]
    wizard = stopped_while_the_licence_waits(packager, language, path)
    name = pathlib.PurePath(path).name
    see(name)
    # The words after the path, which the English reading of the screen can tell in French too.
    if language in ADVICE:
        see(ADVICE[language])
    if language == "ENG" and length != "235 characters":
        see(path)
    SCREENSHOTS.mkdir(parents=True, exist_ok=True)
    screenshot().save(SCREENSHOTS / f"finish-{language}-{length.replace(' ', '-')}.png")
    press("Return")
    assert exit_code(wizard) == 1
    shutil.rmtree("/usr/share/doc", ignore_errors=True)
