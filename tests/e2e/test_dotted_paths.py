"""A place that a package spells with "..", "." or a doubled slash leads where the kernel leads when the install begins,
and so does every part of the install that names it: the file, the menu entry's program and icon, the run items, the
package's icon and the record. The install folder is made where the package names it, though no file goes there."""

import pathlib
import re
import subprocess

import pytest

from desktop import accept_licence, answer, eventually, exit_code, start
from harness import PKGDECK, install, read_record, read_settings, read_tree, recorded_files, write_settings
from test_installs_at_once import yes_to_all

APP = pathlib.Path("/opt/app")
ELSEWHERE = pathlib.Path("/opt/elsewhere")
MENU = pathlib.Path("/usr/share/applications")

# How /opt/app/lnk leads to the root, and the spelling below /opt/app that reaches /opt/elsewhere/x through it.
TO_THE_ROOT = {"an absolute link": ("/", "lnk/../opt/elsewhere/x"),
               "a relative link": ("../..", "lnk/../opt/elsewhere/x"),
               "'..' past the root": ("/", "lnk/../../opt/elsewhere/x")}


def with_lnk(target):
    APP.mkdir(parents=True)
    (APP / "lnk").symlink_to(target)


def package_with(packager, place, text, version="1.0"):
    return packager.silent(target=APP, version=version, more=f'"x" = $pgm "{place}"', sources={"x": text})


def record_spelling(path, spelling):
    """As earlier versions recorded the file: by the path as the package spelt it."""
    values = read_settings()
    for key, value in values.items():
        if key.startswith("install/tool/file") and value == str(path).encode():
            values[key] = spelling.encode()
    write_settings(values)


@pytest.mark.parametrize("way", TO_THE_ROOT)
def test_a_target_through_a_link_to_the_root_is_installed_upgraded_and_removed(packager, way):
    link, place = TO_THE_ROOT[way]
    with_lnk(link)
    assert install(package_with(packager, place, "1")) == 0
    assert read_tree(ELSEWHERE) == {"x": "1"}
    assert recorded_files(read_record("tool")) == [f"{ELSEWHERE}/x"]
    assert install(package_with(packager, place, "2", version="2.0")) == 0
    assert read_tree(ELSEWHERE) == {"x": "2"}
    assert yes_to_all(PKGDECK, "uninstall", "tool") == 0
    assert read_tree(ELSEWHERE) == {} and not read_record("tool")


@pytest.mark.parametrize("then", ["upgrade", "uninstall"])
def test_an_earlier_record_through_a_link_to_the_root_is_acted_on(packager, then):
    with_lnk("/")
    assert install(package_with(packager, "../elsewhere/x", "1")) == 0
    record_spelling(ELSEWHERE / "x", f"{APP}/lnk/../opt/elsewhere/x")
    assert recorded_files(read_record("tool")) == [f"{APP}/lnk/../opt/elsewhere/x"]
    if then == "upgrade":
        assert install(package_with(packager, "../elsewhere/x", "2", version="2.0")) == 0
        assert read_tree(ELSEWHERE) == {"x": "2"}
        assert recorded_files(read_record("tool")) == [f"{ELSEWHERE}/x"]
    else:
        assert yes_to_all(PKGDECK, "uninstall", "tool") == 0
        assert read_tree(ELSEWHERE) == {} and not read_record("tool")


def test_the_wizard_installs_a_target_through_a_link_to_the_root(packager):
    with_lnk("/")
    wizard = start("sh", packager.installer(target=APP, more='"x" = $pgm "lnk/../opt/elsewhere/x"',
                                            sources={"x": "1"}))
    accept_licence()
    answer("Installation completed successfully")
    assert exit_code(wizard) == 0
    assert read_tree(ELSEWHERE) == {"x": "1"}


def test_a_package_whose_files_all_leave_its_folder_is_upgraded(packager):
    assert install(package_with(packager, "../elsewhere/x", "1")) == 0
    assert APP.is_dir() and read_tree(ELSEWHERE) == {"x": "1"}
    assert read_record("tool")["path"] == str(APP).encode()
    assert install(package_with(packager, "../elsewhere/x", "2", version="2.0")) == 0
    assert read_tree(ELSEWHERE) == {"x": "2"}
    # The uninstall takes the folder that the install made.
    assert yes_to_all(PKGDECK, "uninstall", "tool") == 0
    assert not APP.exists() and read_tree(ELSEWHERE) == {} and not read_record("tool")


def test_the_finish_of_an_interrupted_uninstall_takes_the_folder_that_the_install_made(packager):
    assert install(package_with(packager, "../elsewhere/x", "1")) == 0
    aside = ELSEWHERE / "x.aside"
    (ELSEWHERE / "x").rename(aside)
    # As an uninstall leaves it once every file is aside: the next operation of the package deletes them.
    fields = ["pkgdeck journal 5", "2", "0", "0", "1", str(APP), "1", f"{ELSEWHERE}/x", str(aside), "1", "", "",
              *"0000"]
    journal = pathlib.Path("/etc/pyxcfg/pyx/.~tool.journal")
    journal.write_bytes("".join(field + "\0" for field in fields).encode())
    journal.chmod(0o600)
    assert yes_to_all(PKGDECK, "uninstall", "tool") == 0
    assert not journal.exists() and not read_record("tool")
    assert read_tree(ELSEWHERE) == {} and not APP.exists()


def test_a_target_whose_direct_path_is_too_long_is_refused(packager):
    deep = pathlib.Path("/opt/deep")
    while len(str(deep)) < 3800 - 251:
        deep /= "d" * 250
    deep /= "end"
    deep.mkdir(parents=True)
    with_lnk(deep)
    place = f"lnk/../{'a' * 250}/{'b' * 100}/x"
    # 11: a target's path is not usable.
    assert install(package_with(packager, place, "1")) == 11
    wizard = start(package_with(packager, place, "1"))
    answer(f"There is a problem with the file installation path. The requested file path is: {APP}/lnk/../aaa")
    assert exit_code(wizard) == 1
    assert not read_record("tool")
    assert sorted(path.name for path in deep.parent.iterdir()) == ["end"]


DOTTED = ('"app" = $pgm "sub/../app", 755\n"icon.png" = $pgm "sub/../icon.png"\n'
          '[Menu]\n"Dotted" = $pgm "sub/../app", $pgm "sub/../icon.png", 0, ""\n'
          '[Run]\n"Go" = $pgm "sub/../app", no, ""\n'
          '[Software]\nicon = $pgm "sub/../icon.png"')
STARTED = pathlib.Path("/tmp/started")


def test_the_menu_entry_run_item_and_icon_spelt_with_dotdot_name_the_installed_files(packager):
    program = f'#!/bin/sh\necho "$0" >{STARTED}\n'
    assert install(packager.silent(target=APP, more=DOTTED, sources={"app": program, "icon.png": "png"})) == 0
    assert read_tree(APP) == {"app": program, "icon.png": "png"}
    # The desktop starts the program through the entry, as its menu does.
    entry = MENU / "pyx-dotted.desktop"
    assert subprocess.run(["gio", "launch", str(entry)]).returncode == 0
    eventually(STARTED.exists, lambda: "the menu entry started nothing")
    assert STARTED.read_text() == f"{APP}/app\n"
    assert re.search(r"^Exec=(.*)$", entry.read_text(), re.M)[1] == f"{APP}/app"
    assert re.search(r"^Icon=(.*)$", entry.read_text(), re.M)[1] == f"{APP}/icon.png"
    record = read_record("tool")
    assert record["icon"] == f"{APP}/icon.png".encode()
    assert record["cplcs0"] == f"{APP}/app".encode()
