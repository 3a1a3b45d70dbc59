"""An upgrade that fails or is killed at any point reports no false success, and the next run finishes it."""

import collections
import contextlib
import os
import pathlib
import re
import shutil
import struct

import pytest

from desktop import answer, contains, eventually, exit_code, press, read_window, start
from harness import (MANAGER, PKGDECK, SHARED_SETTINGS, USER_HOME, as_user, install, mount_empty, packed_version,
                     read_record, read_tree, recorded_files, run, users_copy, write_tree)

TOOL = pathlib.Path("/opt/tool")
USER_SETTINGS = pathlib.Path("/tmp/home/.pyx")
MENU = pathlib.Path("/usr/share/applications")
MANAGER_ENTRY = "pyx-software-packages-management.desktop"
OLD = {"same": "s", "a": "old a", "dir/b": "old b", "gone/c": "c", "d": "d"}
NEW = {"same": "s", "a": "new a", "dir/b": "new b" * 30_000, "added/e": "e"}


def start_from(first):
    """Installs the first version, or with None nothing; either way the manager's copy is old, so the next run makes one."""
    for folder in TOOL, SHARED_SETTINGS, USER_SETTINGS:
        shutil.rmtree(folder, ignore_errors=True)
    for entry in MENU.glob("pyx-*"):
        entry.unlink()
    assert first is None or install(first) == 0
    MANAGER.write_text("#!/bin/sh\necho 0001000000000000\n")


def assert_upgraded(case):
    assert read_tree(TOOL) == NEW, case
    record = read_record("tool", USER_SETTINGS) or read_record("tool")
    assert record["ver"] == packed_version(2, 0), case
    assert sorted(recorded_files(record)) == sorted(str(TOOL / name) for name in NEW), case
    assert MANAGER.read_bytes() == PKGDECK.read_bytes() or MANAGER.read_text().startswith("#!/bin/sh"), case


@pytest.mark.parametrize("fault", ["error=EIO", "signal=KILL"])
# An old file gets a second name by link, and a new file is put in place by renameat2, which refuses to replace one.
@pytest.mark.parametrize("calls", ["rename,renameat2,link", "unlink", "syncfs,fsync", "write"])
def test_any_call_may_fail(packager, calls, fault):
    first, second = packager.silent(OLD, target=TOOL), packager.silent(NEW, version="2.0", target=TOOL)
    start_from(first)
    trace = run("strace", "-s0", "-e", f"trace={calls}", second, "silent", check=True).stderr
    lines = [line for line in trace.splitlines() if re.match(r"\w+\(", line)]
    assert {line.partition("(")[0] for line in lines} == set(calls.split(","))

    counts = collections.Counter()
    for previous, line in zip([None, *lines], lines):
        call = line.partition("(")[0]
        counts[call] += 1
        if call == "write" and line == previous:  # the many pieces of the manager
            continue
        start_from(first)
        code = install(second, ["strace", "-o", "/dev/null", "-e", f"inject={call}:{fault}:when={counts[call]}"])
        if code == 0:
            assert NEW.items() <= read_tree(TOOL).items(), line
        assert install(second) in (0, 12), line
        assert_upgraded(line)


@pytest.mark.parametrize("new", [NEW, {"renamed": "old a"}], ids=["replaced", "only dropped"])
def test_new_contents_are_synced_before_any_old_file_moves(packager, new):
    start_from(packager.silent(OLD, target=TOOL))
    second = packager.silent(new, version="2.0", target=TOOL)
    assert install(second, ["strace", "-o", "/dev/null", "-e", "inject=syncfs:error=EIO"]) == 6
    assert read_tree(TOOL) == OLD
    trace = run("strace", "-e", "trace=syncfs,rename,renameat2,link", second, "silent", check=True).stderr
    moved = re.search(rf'^(rename|renameat2|link)\((AT_FDCWD, )?"{TOOL}/', trace, re.M)
    assert trace.count("syncfs(") == 1 and moved and trace.index("syncfs(") < moved.start()


def test_a_full_disk_leaves_the_old_version(packager):
    mount_empty("/opt", "-o", "size=100k")
    start_from(packager.silent(OLD, target=TOOL))
    second = packager.silent(NEW, version="2.0", target=TOOL)
    assert install(second) == 6
    assert read_tree(TOOL) == OLD and read_record("tool")["ver"] == packed_version(1, 0)
    run("mount", "-o", "remount,size=1m", "/opt", check=True)
    assert install(second) == 0
    assert_upgraded("full disk")



# Each operation that may come after a kill ends with one version of the package or with none.
NEWER = {"a": "newer a", "added/e": "e", "f": "f"}
VERSIONS = {packed_version(1, 0): OLD, packed_version(2, 0): NEW, packed_version(3, 0): NEWER}
# The menu entries of each version, by file name, with the program that each runs.
MENUS = {packed_version(1, 0): {"pyx-tool.desktop": "a", "pyx-old.desktop": "d"},
         packed_version(2, 0): {"pyx-tool.desktop": "added/e", "pyx-new.desktop": "a"},
         packed_version(3, 0): {"pyx-tool.desktop": "f"}}
ASK_UNINSTALL = "Are you sure you want to remove this package"
SUCCESS = "The package was successfully uninstalled"
ASK_LANGUAGE = "Select setup language"
NOT_INSTALLED = "The specified package is not installed"


def menu_lines(version):
    names = {"pyx-tool.desktop": "Tool", "pyx-old.desktop": "Old", "pyx-new.desktop": "New"}
    return "[Menu]\n" + "\n".join(f'"{names[entry]}" = $pgm "{program}", $pgm "{program}"'
                                   for entry, program in MENUS[version].items())


@pytest.fixture
def versions(packager):
    return [packager.silent(files, version=f"{number}.0", target=TOOL, more=menu_lines(packed_version(number, 0)))
            for number, files in enumerate([OLD, NEW, NEWER], 1)]


def next_shown(*texts):
    """The first of the texts that the front window shows, once it shows one."""
    def shown():
        seen = read_window()
        return next((text for text in texts if contains(seen, text)), None)
    return eventually(shown, lambda: f"expected one of {texts}, read {read_window()!r}")


def uninstall_by_hand(launcher=(), confirmed=True):
    """As a person would, through the confirmation and the result, keeping the manager; gives the exit code."""
    process = start(*launcher, PKGDECK, "uninstall", "tool")
    if not confirmed:
        answer(ASK_UNINSTALL)
        return exit_code(process)
    # An uninstall that finishes one which was cut short has been confirmed already. Once the record is gone, nothing
    # tells the package's language. A question answered may still be shown a moment, so what comes next is waited for
    # among what may follow it.
    shown = next_shown(ASK_LANGUAGE, ASK_UNINSTALL, SUCCESS, NOT_INSTALLED)
    if shown == ASK_LANGUAGE:
        press("Return")
        shown = next_shown(ASK_UNINSTALL, SUCCESS, NOT_INSTALLED)
    if shown == NOT_INSTALLED:
        press("Return")
        return exit_code(process)
    if shown == ASK_UNINSTALL:
        answer(ASK_UNINSTALL)
    answer(SUCCESS)
    answer("Are you sure you want to remove Package Deck", "Escape")
    return exit_code(process)


def the_version_left(case):
    """Exactly the files and the menu entries of the recorded version, with nothing beside them, and a record that lists
    just those."""
    record = read_record("tool") or read_record("tool", USER_SETTINGS)
    files = read_tree(TOOL) if TOOL.exists() else {}
    assert_nothing_beside_the_store(case)
    if not record:
        assert files == {} and menu_entries() == {}, case
        return None
    assert files == VERSIONS[record["ver"]], case
    assert sorted(recorded_files(record)) == sorted(str(TOOL / name) for name in files), case
    entries = menu_entries()
    assert entries == {name: str(TOOL / program) for name, program in MENUS[record["ver"]].items()}, case
    assert sorted(recorded_entries(record)) == sorted(str(MENU / name) for name in entries), case
    return record["ver"]


def menu_entries():
    """The program that each of the package's menu entries runs, by file name; anything else of ours there fails."""
    entries = {}
    for path in MENU.glob("pyx-*"):
        if path.name != MANAGER_ENTRY:
            assert path.suffix == ".desktop", path
            entries[path.name] = re.search(r"^Exec=(.*)$", path.read_text(), re.M)[1]
    return entries


def recorded_entries(record):
    return [os.path.normpath(record[f"shortc{index}"].decode()) for index in range(*struct.unpack("<I", record["shortc"]))]


def assert_nothing_beside_the_store(case):
    """Of an interrupted run, neither the journal nor the replacements of the settings, the manager or its entry."""
    assert [path.name for path in SHARED_SETTINGS.glob(".~*")] == [], case
    assert [path.name for path in [*MANAGER.parent.glob("pkgdeck*.tmp"), *MENU.glob("*.tmp")]] == [], case


def count_calls(trace, calls):
    """As (call, count) pairs, one for each such call in the trace."""
    counts = collections.Counter(match[1] for match in re.finditer(r"^(?:\[pid +\d+\] |\d+ +)?(\w+)\(", trace, re.M))
    return [(call, when) for call in calls for when in range(1, counts[call] + 1)]


def kill_points(program):
    """Each rename and unlink of an install, each openat and write that makes a menu entry, the journal or the
    settings, and the first of the manager's copy. An old file gets a second name by link, and a new file is put in
    place by renameat2."""
    made = re.compile(rf'(?:openat\(AT_FDCWD(?:<[^>]*>)?, "|write\(\d+<)'
                      rf'({MENU}/+pyx-|{SHARED_SETTINGS}/|{MANAGER}\.\w+\.tmp)')
    points, counts, copied = [], collections.Counter(), False
    trace = run("strace", "-y", "-e", "trace=rename,renameat2,link,unlink,openat,write", program, "silent").stderr
    for line in trace.splitlines():
        call = line.partition("(")[0]
        counts[call] += 1
        match = made.match(line)
        copying = bool(match) and call == "write" and match[1].startswith(f"{MANAGER}.")
        if call in ("rename", "renameat2", "link", "unlink") or (match and not (copying and copied)):
            points.append((call, counts[call]))
        copied |= copying
    return points


def upgrade_kill_points(versions):
    start_from(versions[0])
    return kill_points(versions[1])


def first_install_kill_points(versions):
    start_from(None)
    return kill_points(versions[1])


def uninstall_kill_points(versions):
    start_from(versions[0])
    trace = pathlib.Path("/tmp/uninstall.trace")
    assert uninstall_by_hand(["strace", "-f", "-o", trace, "-e", "trace=rename,renameat2,unlink"]) == 0
    return count_calls(trace.read_text(), ["rename", "renameat2", "unlink"])


def killed_install(versions, call, when):
    assert install(versions[1], ["strace", "-o", "/dev/null", "-e", f"inject={call}:signal=KILL:when={when}"]) == -9


def killed_uninstall(versions, call, when):
    killer = ["strace", "-f", "-o", "/dev/null", "-e", f"inject={call}:signal=KILL:when={when}"]
    assert uninstall_by_hand(killer, confirmed=False) == -9


# The exit codes that a follower may give, and what each leaves installed. 12 says that the version is in place
# already, 4 that a newer one is, and an uninstall's 1 that the package is not installed (a kill after it had gone).
FOLLOWERS = {
    "uninstall": lambda versions: (uninstall_by_hand(), {0: None, 1: None}),
    "older": lambda versions: (install(versions[0]), {0: 1, 12: 1, 4: 2}),
    "same": lambda versions: (install(versions[1]), {0: 2, 12: 2}),
    "newer": lambda versions: (install(versions[2]), {0: 3}),
}


KILLED = {
    "upgrade": (upgrade_kill_points, lambda versions: versions[0], killed_install),
    "first install": (first_install_kill_points, lambda versions: None, killed_install),
    "uninstall": (uninstall_kill_points, lambda versions: versions[0], killed_uninstall),
}


# Each kill point is a run of the program and one of its follower, some of them through the window, which on a busy
# machine take a while: the points are tried in parts, each a test of its own well within the time limit.
PARTS = 6


@pytest.mark.parametrize("part", range(PARTS), ids=lambda part: f"part {part + 1}")
@pytest.mark.parametrize("follower", FOLLOWERS)
@pytest.mark.parametrize("killed", KILLED)
def test_what_runs_after_a_kill_first_finishes_or_undoes_it(versions, killed, follower, part):
    points, first, kill = KILLED[killed]
    table = points(versions)
    assert {call for call, _ in table} >= {"rename", "unlink"}
    for call, when in table[part::PARTS]:
        case = f"{killed} killed at {call} {when}, then {follower}"
        start_from(first(versions))
        kill(versions, call, when)
        code, outcomes = FOLLOWERS[follower](versions)
        assert code in outcomes, f"{case}: exit {code}"
        expected = outcomes[code] and packed_version(outcomes[code], 0)
        assert the_version_left(case) == expected, case


def fill_up(folder):
    """Moves the folder onto a small file system of its own, with what it holds, and fills that up."""
    kept = {path.name: path.read_bytes() for path in folder.iterdir()}
    mount_empty(folder, "-o", "size=64k")
    write_tree(folder, kept)
    filler = os.open(folder / ".filler", os.O_WRONLY | os.O_CREAT)
    with contextlib.suppress(OSError):
        while os.write(filler, bytes(4096)):
            pass
    os.close(filler)


@pytest.mark.parametrize("store", ["read-only", "full"])
def test_a_shared_store_that_cannot_take_the_record_stops_the_upgrade_first(packager, store):
    start_from(packager.silent(OLD, target=TOOL))
    if store == "read-only":
        run("mount", "--bind", SHARED_SETTINGS, SHARED_SETTINGS, check=True)
        run("mount", "-o", "remount,bind,ro", SHARED_SETTINGS, check=True)
    else:
        fill_up(SHARED_SETTINGS)
    assert install(packager.silent(NEW, version="2.0", target=TOOL)) == 8
    assert read_tree(TOOL) == OLD and read_record("tool")["ver"] == packed_version(1, 0)
    assert not read_record("tool", USER_SETTINGS)


def test_a_failed_save_of_a_shared_record_leaves_no_second_one(packager):
    start_from(packager.silent(OLD, target=TOOL))
    failing = ["strace", "-o", "/dev/null", "-P", SHARED_SETTINGS / ".~install.new", "-e", "trace=rename",
               "-e", "inject=rename:error=EIO"]
    assert install(packager.silent(NEW, version="2.0", target=TOOL), failing) == 11
    assert not read_record("tool", USER_SETTINGS)


def test_a_users_own_install_is_upgraded_and_removed_beside_roots(packager):
    """Root's record of the package for the machine is not the one that the user's upgrade and uninstall work on."""
    user, mine, theirs = as_user(), USER_HOME / "tool", TOOL
    assert install(packager.silent({"a": "1"}, target=mine), user) == 0
    assert install(packager.silent({"a": "1"}, target=theirs)) == 0
    assert install(packager.silent({"b": "2"}, version="2.0", target=mine), user) == 0
    assert read_tree(mine) == {"b": "2"} and read_tree(theirs) == {"a": "1"}
    assert read_record("tool", USER_HOME / ".pyx")["ver"] == packed_version(2, 0)
    assert read_record("tool")["ver"] == packed_version(1, 0)

    process = start(*user, users_copy(), "uninstall", "tool")
    answer(ASK_UNINSTALL)
    answer(SUCCESS)
    assert exit_code(process) == 0
    assert not mine.exists() and not read_record("tool", USER_HOME / ".pyx")
    assert read_tree(theirs) == {"a": "1"} and read_record("tool")["ver"] == packed_version(1, 0)
