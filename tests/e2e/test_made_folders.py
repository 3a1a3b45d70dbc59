"""An uninstall takes away the folders that the package's installs made, the install folder and those on the way to it
and to its files, once they are empty, and no folder that stood before: what is there after it is what was there
before the install. A folder that another package's record names stays for that package, and the last uninstall of
the two takes it. A record of an earlier version, which says nothing of what its install made, is removed as it always
was."""

import os
import pathlib
import stat

import pytest

from harness import PKGDECK, install, packed_version, read_record, read_settings, write_settings
from test_installs_at_once import start_afresh, yes_to_all
from test_interrupted_upgrade import count_calls, uninstall_by_hand

OPT = pathlib.Path("/opt")
TRACE = pathlib.Path("/tmp/uninstall.trace")
JOURNAL = pathlib.Path("/etc/pyxcfg/pyx/.~tool.journal")
# A user of the machine, and another.
USER, OTHER_USER, MAIL_GROUP = 1234, 1235, 8


def state_of(*roots):
    """Every entry at and below the roots, not through links, with its type, mode, owner and group."""
    found = {}
    for root in roots:
        root = pathlib.Path(root)
        if not root.exists() and not root.is_symlink():
            found[str(root)] = "absent"
            continue
        for folder, folders, files in os.walk(root):
            # A link to a folder is listed among the folders, and not walked.
            for path in [folder, *(os.path.join(folder, name) for name in [*files, *folders])]:
                status = os.lstat(path)
                found[path] = (stat.S_IFMT(status.st_mode), stat.S_IMODE(status.st_mode), status.st_uid,
                               status.st_gid)
    return found


def folder_of(path, owner=0, group=0, mode=0o755):
    """Makes the folder, and those on its way, each with the owner, group and mode."""
    path = pathlib.Path(path)
    if not path.parent.exists():
        folder_of(path.parent, owner, group, 0o755)
    path.mkdir(exist_ok=True)
    os.chown(path, owner, group)
    path.chmod(mode)
    return path


def package(packager, folder, files, codename="tool", version="1.0"):
    """Each file at its place spelt from the install folder, with its name as its text."""
    sources = {place.replace("/", "_"): place for place in files}
    lines = "\n".join(f'"{place.replace("/", "_")}" = $pgm "{place}"' for place in files)
    return packager.silent(codename=codename, version=version, target=folder, more=lines, sources=sources)


def uninstall(codename="tool"):
    return yes_to_all(PKGDECK, "uninstall", codename)


# Folders that stood, empty, before a package was installed into them, each as the machine had it.
STOOD = {
    "a user's own folder": lambda: folder_of("/opt/mine", USER, USER, 0o700),
    "another user's empty home": lambda: folder_of("/home/someone", OTHER_USER, OTHER_USER, 0o750),
    "a user's desktop": lambda: folder_of("/home/s/Desktop", OTHER_USER, OTHER_USER, 0o755),
    "a mount point with nothing mounted": lambda: folder_of("/media/usb"),
    "the mail folder": lambda: folder_of("/var/mail", 0, MAIL_GROUP, 0o2775),
}
# Where the package puts its files: all beside the folder, or one in it and one in a folder that it makes there.
FILES = {"elsewhere": ["../elsewhere/x"], "in it": ["x", "sub/y"]}


@pytest.mark.parametrize("files", FILES)
@pytest.mark.parametrize("folder", STOOD)
def test_a_folder_that_stood_before_the_install_stays_as_it_was(packager, folder, files):
    made = STOOD[folder]()
    before = state_of(made.parent)
    assert install(package(packager, made, FILES[files])) == 0
    assert state_of(made.parent) != before
    assert uninstall() == 0
    assert not read_record("tool")
    assert state_of(made.parent) == before


@pytest.mark.parametrize("files", FILES)
def test_the_folders_that_the_install_made_on_its_way_go(packager, files):
    before = state_of(OPT)
    assert install(package(packager, "/opt/deep/a/b", FILES[files] + ["../../../elsewhere/z"])) == 0
    assert pathlib.Path("/opt/deep/a/b").is_dir() and pathlib.Path("/opt/elsewhere/z").is_file()
    assert uninstall() == 0
    assert state_of(OPT) == before


# What each of two packages whose install folder is /opt/shared puts there.
SHARING = {
    "neither puts a file there": (["../one/x"], ["../two/y"]),
    "the first puts its file there": (["x"], ["../two/y"]),
    "the second puts its file there": (["../one/x"], ["y"]),
}


@pytest.mark.parametrize("first_gone", ["first", "second"], ids=["the first made goes first", "the other goes first"])
@pytest.mark.parametrize("sharing", SHARING)
def test_a_folder_that_another_record_names_stays_until_the_last_uninstall(packager, sharing, first_gone):
    first, second = SHARING[sharing]
    before = state_of(OPT)
    assert install(package(packager, "/opt/shared", first, codename="first")) == 0
    assert install(package(packager, "/opt/shared", second, codename="second")) == 0
    stays = "second" if first_gone == "first" else "first"
    assert uninstall(first_gone) == 0
    assert pathlib.Path("/opt/shared").is_dir()
    # The package that stays is upgraded in its folder.
    files = second if stays == "second" else first
    assert install(package(packager, "/opt/shared", files, codename=stays, version="2.0")) == 0
    assert read_record(stays)["ver"] == packed_version(2, 0)
    assert uninstall(stays) == 0
    assert state_of(OPT) == before


def test_an_uninstall_killed_at_any_step_is_finished_as_if_it_had_not_been(packager):
    """Each rename and unlink of the uninstall, of its files, its journal and the settings, and each unlinkat, which
    removes its folders. The manager stays, so that only the uninstall's own steps count."""
    mine = STOOD["a user's own folder"]()
    before = state_of(OPT)
    installer = package(packager, mine, ["x", "../made/sub/y"])
    assert install(installer) == 0
    calls = ["rename", "renameat2", "unlink", "unlinkat"]
    assert uninstall_by_hand(["strace", "-f", "-o", TRACE, "-e", f"trace={','.join(calls)}"]) == 0
    points = count_calls(TRACE.read_text(), calls)
    assert {call for call, _ in points} >= {"rename", "unlink", "unlinkat"}
    assert state_of(OPT) == before
    for call, when in points:
        case = f"killed at {call} {when}"
        assert install(installer) == 0, case
        killer = ["strace", "-f", "-o", "/dev/null", "-e", f"inject={call}:signal=KILL:when={when}"]
        assert uninstall_by_hand(killer, confirmed=False) == -9, case
        # Once the record has gone, there is nothing left to finish.
        assert uninstall_by_hand() in (0, 1), case
        assert not read_record("tool"), case
        assert state_of(OPT) == before, case


def as_an_earlier_version_recorded(codename, spelt=None):
    """Without what the record says of the folders that the install made, and with each listed file spelt as `spelt`
    gives it, as records of the earlier versions were."""
    base = f"install/{codename}/"
    values = {key: value for key, value in read_settings().items()
              if not (key.startswith(base) and key[len(base):].rstrip("0123456789") in ("dirs", "dir", "dirid"))}
    for key, value in values.items():
        if spelt and key.startswith(f"{base}file") and key != f"{base}files":
            values[key] = spelt(value.decode()).encode()
    write_settings(values)


EARLIER = {
    "with direct paths": None,
    "with the package's spelling": lambda path: path.replace("/opt/deep/app/", "/opt/deep/app/sub/../"),
}


@pytest.mark.parametrize("then", ["uninstalled", "upgraded, then uninstalled"])
@pytest.mark.parametrize("earlier", EARLIER)
def test_a_record_of_an_earlier_version_is_upgraded_and_removed_as_before(packager, earlier, then):
    """Its uninstall takes the install folder that its files leave empty, and the folder in it, but none above."""
    before = state_of(OPT)
    assert install(package(packager, "/opt/deep/app", ["sub/x", "y"])) == 0
    as_an_earlier_version_recorded("tool", EARLIER[earlier])
    assert "dirs" not in read_record("tool")
    if then != "uninstalled":
        assert install(package(packager, "/opt/deep/app", ["sub/x", "y"], version="2.0")) == 0
        assert pathlib.Path("/opt/deep/app/y").read_text() == "y"
    assert uninstall() == 0
    assert not read_record("tool")
    assert state_of(OPT) == {**before, "/opt/deep": state_of(OPT)["/opt/deep"]}


def test_an_upgrade_that_moves_every_file_out_of_the_folder_keeps_the_folder(packager):
    """The new version's record names it, and its next upgrade looks there."""
    before = state_of(OPT)
    assert install(package(packager, "/opt/app", ["x"])) == 0
    assert install(package(packager, "/opt/app", ["../elsewhere/x"], version="2.0")) == 0
    assert pathlib.Path("/opt/app").is_dir() and not pathlib.Path("/opt/app/x").exists()
    assert install(package(packager, "/opt/app", ["../elsewhere/x"], version="3.0")) == 0
    assert uninstall() == 0
    assert state_of(OPT) == before


@pytest.mark.parametrize("road", ["as it runs", "finished by the next run"])
def test_an_upgrade_that_drops_files_takes_only_the_folders_that_an_install_made(packager, road):
    """A user's folder holds the install folder's "sub" already; the first version puts a file there and one in a folder
    that it makes, and the second drops both: "sub" stays, the folder that the install made goes. The next upgrade
    finishes one killed as it drops the file in "sub", once its record is saved."""
    mine = STOOD["a user's own folder"]()
    folder_of(mine / "sub", USER, USER, 0o700)
    before = state_of(OPT)
    first = package(packager, mine, ["sub/x", "made/z", "y"])
    upgrade = package(packager, mine, ["y"], version="2.0")
    assert install(first) == 0
    if road == "as it runs":
        assert install(upgrade) == 0
    else:
        drop = unlink_of(upgrade, mine / "sub/x")
        assert uninstall() == 0 and install(first) == 0
        assert install(upgrade, ["strace", "-o", "/dev/null", "-e", f"inject=unlink:signal=KILL:when={drop}"]) == -9
        assert read_record("tool")["ver"] == packed_version(2, 0) and (mine / "sub/x").exists()
        assert install(package(packager, mine, ["y"], version="3.0")) == 0
    assert (mine / "sub").is_dir() and not (mine / "sub/x").exists() and not (mine / "made").exists()
    assert uninstall() == 0
    assert state_of(OPT) == before


def unlink_of(program, path):
    """Which unlink call of the silent install, counted from 1, removes the path."""
    TRACE.unlink(missing_ok=True)
    assert install(program, ["strace", "-o", TRACE, "-e", "trace=unlink"]) == 0
    calls = [line for line in TRACE.read_text().splitlines() if line.startswith("unlink(")]
    return next(when for when, line in enumerate(calls, 1) if line.startswith(f'unlink("{path}")'))


def test_an_install_that_fails_leaves_the_folders_as_they_were(packager):
    """It fails as it puts its new files in place, and undoes itself."""
    mine = STOOD["a user's own folder"]()
    before = state_of(OPT)
    failing = ["strace", "-o", "/dev/null", "-e", "inject=renameat2:error=EIO"]
    assert install(package(packager, mine, ["x", "../made/sub/y"]), failing) != 0
    assert not read_record("tool")
    assert state_of(OPT) == before


def test_an_install_killed_at_any_step_is_undone_or_finished_by_the_uninstall(packager):
    """Each rename and unlink of the install, of its drafts, its files, its journal and the settings. A kill after it
    made its folders and before its journal names them leaves them, empty: nothing tells them from folders that another
    made at that moment. No kill takes a folder that stood before."""
    mine = STOOD["a user's own folder"]()
    before = state_of(OPT)
    installer = package(packager, mine, ["x", "../made/sub/y"])
    # Each install starts from a machine without the manager, which it then installs too.
    start_afresh()
    assert install(installer, ["strace", "-o", TRACE, "-e", "trace=rename,renameat2,unlink"]) == 0
    points = count_calls(TRACE.read_text(), ["rename", "renameat2", "unlink"])
    assert {call for call, _ in points} >= {"rename", "renameat2"}
    assert uninstall() == 0
    named_by_every_journal = True
    for call, when in points:
        case = f"killed at {call} {when}"
        killer = ["strace", "-o", "/dev/null", "-e", f"inject={call}:signal=KILL:when={when}"]
        start_afresh()
        assert install(installer, killer) == -9, case
        named = not JOURNAL.exists() or b"\0/opt/made\0" in JOURNAL.read_bytes()
        named_by_every_journal &= named
        assert uninstall() in (0, 1), case
        assert not read_record("tool"), case
        left = state_of(OPT)
        if named:
            assert left == before, case
        else:
            assert {path: left.get(path) for path in before} == before, case
            assert sorted(left.keys() - before.keys()) in ([], ["/opt/made", "/opt/made/sub"]), case
            if left != before:
                os.removedirs("/opt/made/sub")
    # Some kill fell between the journal that names no folder and the one that does.
    assert not named_by_every_journal
