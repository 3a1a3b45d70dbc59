"""Installs and uninstalls of one package take turns, so that its record always lists what lies on disk; those of
different packages keep out of each other's way."""

import collections
import contextlib
import os
import pathlib
import re
import shutil
import signal
import subprocess
import time

import pytest

from desktop import (CHECK_BOX, NEXT_BUTTON, PATIENCE_SECONDS, accept_licence, answer, click, close_window, contains,
                     eventually, exit_code, press, read_window, see, start)
from harness import (MANAGER, PKGDECK, SHARED_SETTINGS, held_script, install, package_of, packed_version, patch_program,
                     read_record, read_tree, recorded_files, release_scripts, run)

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


@contextlib.contextmanager
def turn_held(packager):
    """An install of the package that holds its turn in its script until the block ends, and then ends, whatever the
    block's outcome."""
    holder = subprocess.Popen([packager.silent({"a": "1"}, **held_script("pre")), "silent"], process_group=0)
    try:
        eventually(TURN.exists, lambda: "the first install took no turn")
        yield holder
    finally:
        # A script that does not wait yet, or an install that does not end, would keep the turn and the sandbox.
        with contextlib.suppress(OSError):
            release_scripts(waiting=False)
        ends_unreaped(holder, PATIENCE_SECONDS)
        os.killpg(holder.pid, signal.SIGKILL)
        holder.wait()


def ends_unreaped(process, seconds):
    """Waits up to the seconds for the process to end, and leaves it unreaped: until it is reaped, its id, which is its
    group's, names no other process, so that a signal to the group reaches what it started and nothing else."""
    deadline = time.monotonic() + seconds
    while os.waitid(os.P_PID, process.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is None:
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def waits_for_the_turn(process):
    """Whether the process or one that it started has the turn's file open, as one that waits for the turn does."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        # A process may end meanwhile.
        with contextlib.suppress(OSError):
            opened = [os.readlink(f"/proc/{pid}/fd/{fd}") for fd in os.listdir(f"/proc/{pid}/fd")]
            if str(TURN) in opened and process.pid in ancestors(int(pid)):
                return True
    return False


def ancestors(pid):
    """The process and those above it."""
    found = []
    while pid > 1:
        found.append(pid)
        pid = int(pathlib.Path(f"/proc/{pid}/stat").read_text().rpartition(")")[2].split()[1])
    return found


def test_closing_the_start_form_ends_the_wait_for_the_turn(packager):
    with turn_held(packager) as holder:
        wizard = start("sh", packager.installer({"a": "2"}, version="2.0"))
        see("Loading package configuration")
        close_window()
        answer(UNDER_WAY)
        assert exit_code(wizard) == 1
    assert holder.returncode == 0


def test_the_start_form_stays_in_view_until_the_wait_for_the_turn(packager):
    """A close sent while the form is out of view would reach no window: of a package of one language, the form asks
    nothing that would take it out of view. The window manager hides the frame of a window that leaves the view."""
    with turn_held(packager):
        watcher = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"], stdout=subprocess.PIPE,
                                   text=True)
        wizard = start("sh", packager.installer({"a": "2"}, version="2.0"))
        eventually(lambda: waits_for_the_turn(wizard), lambda: "the install does not wait for the turn")
        watcher.terminate()
        seen = watcher.communicate(timeout=PATIENCE_SECONDS)[0]
        assert "MapNotify" in seen and "UnmapNotify" not in seen
        close_window()
        answer(UNDER_WAY)
        assert exit_code(wizard) == 1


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


MENU = pathlib.Path("/usr/share/applications")
MANAGER_ENTRY = MENU / "pyx-software-packages-management.desktop"
FIRST, SECOND, SHARED = pathlib.Path("/opt/first"), pathlib.Path("/opt/second"), pathlib.Path("/opt/shared")


def start_afresh():
    """No package, no manager and no menu entry."""
    for folder in FIRST, SECOND, SHARED, SHARED_SETTINGS:
        shutil.rmtree(folder, ignore_errors=True)
    for path in [*MANAGER.parent.glob("pkgdeck*"), *MENU.glob("pyx-*")]:
        path.unlink()


def first_call(program, call, matching, prepare=start_afresh, nth=1):
    """The number of the install's first (or nth) such call whose line in the trace matches, counting from 1, on a
    machine that `prepare` has made as the install will find it."""
    prepare()
    trace = run("strace", "-y", "-e", f"trace={call}", program, "silent", check=True).stderr
    calls = [line for line in trace.splitlines() if line.startswith(f"{call}(")]
    return [number for number, line in enumerate(calls, 1) if re.match(matching, line)][nth - 1]


def first_write_to(program, made, prepare=start_afresh):
    """The number of the install's first write to a file whose path matches `made`, counting from 1."""
    return first_call(program, "write", rf"write\(\d+<(?:{made})>", prepare)


def stopped_at_write(program, when, trace):
    """Starts the install, and gives it and its program's pid once strace has stopped it right after that write."""
    return stopped_at_call(program, "write", when, trace)


def stopped_at_call(program, call, when, trace):
    """The same for a call of another kind."""
    stopper = f"inject={call}:signal=STOP:when={when}"
    # What an earlier install left there would tell of a stop that has not come yet.
    trace.unlink(missing_ok=True)
    tracer = subprocess.Popen(["strace", "-o", trace, "-e", f"trace={call}", "-e", stopper, program, "silent"])
    stopped = lambda: trace.exists() and "--- stopped by SIGSTOP ---" in trace.read_text()
    eventually(lambda: stopped() or tracer.poll() is not None, lambda: "the install did not stop")
    assert tracer.poll() is None, f"the install ended with {tracer.returncode} before it stopped"
    return tracer, int(pathlib.Path(f"/proc/{tracer.pid}/task/{tracer.pid}/children").read_text().split()[0])


def go_on(stopped):
    """Lets a stopped install go on, and gives its exit code."""
    tracer, pid = stopped
    if tracer.poll() is None:
        os.kill(pid, signal.SIGCONT)
    return tracer.wait(PATIENCE_SECONDS)


@contextlib.contextmanager
def let_go_at_last(stopped):
    """However the block ends, none of the stopped installs stays behind."""
    try:
        yield
    finally:
        for install in stopped:
            go_on(install)


def drafts_open_in(pid):
    """The paths of the files that the process holds open beside the manager or its entry."""
    opened = (os.readlink(link) for link in pathlib.Path(f"/proc/{pid}/fd").iterdir())
    return [path for path in opened if re.fullmatch(rf"({MANAGER}|{MANAGER_ENTRY})\S*\.tmp", path)]


# Where the second package's install is stopped, between making a file and renaming it into place.
DRAFTS = {"the manager": rf"{MANAGER}[^/]*\.tmp", "its entry": rf"{MENU}/+{MANAGER_ENTRY.name}[^/]*\.tmp"}


@pytest.mark.parametrize("draft", DRAFTS)
def test_the_next_run_after_a_killed_install_leaves_another_packages_manager_whole(packager, draft):
    """A package's install is killed while it copies the manager; while another package's install has its own copy of
    the manager or of its entry under way, the first package's uninstall undoes what the kill left."""
    first = packager.silent({"a": "1"}, codename="first", target=FIRST)
    second = packager.silent({"b": "2"}, codename="second", target=SECOND)
    killed_at = first_write_to(first, DRAFTS["the manager"])

    def after_the_kill():
        start_afresh()
        assert install(first, ["strace", "-o", "/dev/null", "-e", f"inject=write:signal=KILL:when={killed_at}"]) == -9

    # What the kill left, such as the settings that name the manager, changes what the second install writes.
    stopped_at = first_write_to(second, DRAFTS[draft], after_the_kill)
    after_the_kill()
    stopped = stopped_at_write(second, stopped_at, pathlib.Path("/tmp/second.trace"))
    with let_go_at_last([stopped]):
        assert drafts_open_in(stopped[1]), f"stopped at {stopped_at} with no draft of {draft} open"
        uninstall = start(PKGDECK, "uninstall", "first")
        # Once the kill is undone, nothing tells the package's language.
        answer("Select setup language")
        answer("The specified package is not installed")
        assert exit_code(uninstall) == 1
        assert go_on(stopped) == 0
    assert_manager_whole()
    assert_no_draft_left()
    assert not read_record("first") and read_tree(SECOND) == {"b": "2"}


def test_two_packages_installed_at_once_each_copy_the_manager_whole(packager):
    """The first install's copy of the manager is under way while the second's begins, and ends before it. Whichever
    has ended leaves a whole manager."""
    first = packager.silent({"a": "1"}, codename="first", target=FIRST)
    second = packager.silent({"b": "2"}, codename="second", target=SECOND)
    first_at = first_write_to(first, DRAFTS["the manager"])

    def first_under_way():
        start_afresh()
        assert install(first, ["strace", "-o", "/dev/null", "-e", f"inject=write:signal=KILL:when={first_at}"]) == -9

    # As far as the second install can tell, the first one is under way as it would be when killed there.
    second_at = first_write_to(second, DRAFTS["the manager"], first_under_way)
    start_afresh()
    stopped = []
    with let_go_at_last(stopped):
        stopped.append(stopped_at_write(first, first_at, pathlib.Path("/tmp/first.trace")))
        stopped.append(stopped_at_write(second, second_at, pathlib.Path("/tmp/second.trace")))
        for each in stopped:
            assert go_on(each) == 0
            assert_manager_whole()
    assert_no_draft_left()
    assert read_tree(FIRST) == {"a": "1"} and read_tree(SECOND) == {"b": "2"}


def assert_manager_whole():
    assert MANAGER.read_bytes() == PKGDECK.read_bytes(), f"{MANAGER.stat().st_size} of {PKGDECK.stat().st_size} bytes"
    assert str(MANAGER) in re.search(r"^Exec=(.*)$", MANAGER_ENTRY.read_text(), re.M)[1]


def assert_no_draft_left():
    assert [path.name for path in [*MANAGER.parent.glob("*.tmp"), *MENU.glob("*.tmp")]] == []


def test_the_recovery_of_one_package_leaves_the_journal_that_another_is_writing(packager):
    """A package's install is killed once it has written its journal; its next version finishes that while another
    package's install has its own journal under way."""
    first = packager.silent({"a": "1"}, codename="first", target=FIRST)
    second = packager.silent({"b": "2"}, codename="second", target=SECOND)
    killed_at = first_write_to(first, rf"{FIRST}/a\S*\.tmp")
    stopped_at = first_write_to(second, rf"{SHARED_SETTINGS}/\.~second\.journal\.new")

    start_afresh()
    assert install(first, ["strace", "-o", "/dev/null", "-e", f"inject=write:signal=KILL:when={killed_at}"]) == -9
    stopped = stopped_at_write(second, stopped_at, pathlib.Path("/tmp/second.trace"))
    with let_go_at_last([stopped]):
        assert install(packager.silent({"a": "2"}, codename="first", version="2.0", target=FIRST)) == 0
        assert go_on(stopped) == 0
    assert read_tree(FIRST) == {"a": "2"} and read_tree(SECOND) == {"b": "2"}
    assert recorded_files(read_record("second")) == [str(SECOND / "b")]


HELP = MENU / "pyx-help.desktop"


def with_help(program):
    return f'[Menu]\n"Help" = $pgm "{program}", $pgm "{program}"'


def assert_help_listed_by(*codenames):
    """The entry that both packages have names a program that is there, and the records of those packages list it."""
    program = re.search(r"^Exec=(.*)$", HELP.read_text(), re.M)[1]
    assert pathlib.Path(program).is_file(), program
    for codename in codenames:
        record = read_record(codename)
        assert (record["shortc"], os.path.normpath(record["shortc0"].decode())) == (b"\1\0\0\0", str(HELP)), codename
    assert_no_draft_left()


def test_two_packages_with_an_entry_of_one_name_installed_at_once_both_keep_it(packager):
    """The first install has written its entry's draft when the second one installs the entry of the same name."""
    first = packager.silent({"a": "1"}, codename="first", target=FIRST, more=with_help("a"))
    second = packager.silent({"b": "2"}, codename="second", target=SECOND, more=with_help("b"))
    stopped_at = first_write_to(first, rf"{MENU}/+{HELP.name}\S*\.tmp")

    start_afresh()
    stopped = stopped_at_write(first, stopped_at, pathlib.Path("/tmp/first.trace"))
    with let_go_at_last([stopped]):
        assert install(second) == 0
        assert go_on(stopped) == 0
    assert_help_listed_by("first", "second")


def test_the_undo_of_a_killed_install_leaves_the_entry_that_another_package_has_put_at_its_name(packager):
    """The first install is killed as it puts its entry in place, the second installs the entry of that name, and then
    the first package's next version, which has no such item, undoes what the kill left."""
    first = packager.silent({"a": "1"}, codename="first", target=FIRST, more=with_help("a"))
    second = packager.silent({"b": "2"}, codename="second", target=SECOND, more=with_help("b"))
    killed_at = first_call(first, "rename", rf'rename\("[^"]*", "{MENU}/+{HELP.name}"\)')

    start_afresh()
    assert install(first, ["strace", "-o", "/dev/null", "-e", f"inject=rename:signal=KILL:when={killed_at}"]) == -9
    assert install(second) == 0
    assert install(packager.silent({"a": "2"}, codename="first", version="2.0", target=FIRST)) == 0
    assert_help_listed_by("second")
    assert read_tree(FIRST) == {"a": "2"} and read_record("first")["shortc"] == b"\0\0\0\0"


# What the uninstall and the manager's removal may ask and tell, after a kill, in English or in German, and the key
# that answers Yes or Ok.
YES_TO_ALL = ["Select setup language", "Are you sure you want to remove this package",
              "The package was successfully uninstalled", "The specified package is not installed",
              "Are you sure you want to remove Package Deck", "Package deck was removed successfully",
              "The Package deck is removed now", "dieses Paket wirklich entfernen",
              "Paket wurde erfolgreich deinstalliert", "angegebene Paket ist nicht installiert",
              "Package Deck wirklich entfernen", "Package deck wurde erfolgreich entfernt",
              "Package deck ist jetzt entfernt"]


def yes_to_all(*command):
    """Runs the command, answers whatever it asks with Yes, and gives its exit code."""
    process = start(*command)
    for _ in YES_TO_ALL:
        text = eventually(lambda: shown(process), lambda: f"read {read_window()!r}")
        if text is True:
            break
        press("Return")
        eventually(lambda: process.poll() is not None or not contains(read_window(), text), lambda: f"{text} stays")
    return exit_code(process)


def shown(process):
    """The text of those asked for that the front window shows, read once, as each read takes a while; True once the
    process has ended."""
    if process.poll() is not None:
        return True
    seen = read_window()
    return next((text for text in YES_TO_ALL if contains(seen, text)), None)


def test_the_removal_of_the_manager_after_a_killed_first_install_takes_its_entry(packager):
    """A first install on a machine without the manager is killed at each rename from the manager's copy on, before
    the record or its keys are saved. The package's uninstall, and then the manager's removal, leave no entry."""
    program = packager.silent({"a": "1"}, codename="first", target=FIRST)
    start_afresh()
    trace = run("strace", "-e", "trace=rename", program, "silent", check=True).stderr
    renames = [line for line in trace.splitlines() if line.startswith("rename(")]
    copied = next(number for number, line in enumerate(renames, 1) if re.match(rf'rename\("[^"]*", "{MANAGER}"', line))
    assert len(renames) - copied >= 3, renames
    for when in range(copied, len(renames) + 1):
        start_afresh()
        assert install(program, ["strace", "-o", "/dev/null", "-e", f"inject=rename:signal=KILL:when={when}"]) == -9
        yes_to_all(PKGDECK, "uninstall", "first")
        if MANAGER.exists():
            assert yes_to_all(PKGDECK, "remove") == 0, renames[when - 1]
        assert not MANAGER.exists() and list(MENU.glob("pyx-*")) == [], renames[when - 1]


# Two packages with a file at one path, each with a file of its own beside it, in one folder.
SHARED_FILES = {"first": {"x": "first's x", "a": "a"}, "second": {"x": "second's x", "b": "b"}}
SHARED_DRAFT = rf"{SHARED}/x\S*\.tmp"


def shared_package(packager, codename):
    return packager.silent(SHARED_FILES[codename], codename=codename, target=SHARED)


def assert_each_file_owned_once(packages=SHARED_FILES):
    """Every file that a record lists holds its package's own text, no path is listed twice, and nothing else lies in
    the folder: no draft, no file set aside."""
    owners = {}
    for codename, files in packages.items():
        for path in recorded_files(read_record(codename)) if read_record(codename) else []:
            name = os.path.relpath(path, SHARED)
            assert name not in owners, f"{name} is listed by {owners.get(name)} and {codename}"
            owners[name] = codename
            assert (SHARED / name).read_text() == files[name], f"{codename}'s {name}"
    assert sorted(read_tree(SHARED)) == sorted(owners)


@pytest.mark.parametrize("then", ["the uninstall", "the next install"])
def test_the_undo_of_a_killed_install_leaves_the_file_that_another_package_has_put_at_its_path(packager, then):
    """The first install is killed as it writes its draft of the shared file, the second installs that file, and then
    the first package's uninstall or next install undoes what the kill left."""
    first, second = shared_package(packager, "first"), shared_package(packager, "second")
    killed_at = first_write_to(first, SHARED_DRAFT)

    start_afresh()
    assert install(first, ["strace", "-o", "/dev/null", "-e", f"inject=write:signal=KILL:when={killed_at}"]) == -9
    assert install(second) == 0
    if then == "the uninstall":
        uninstall = start(PKGDECK, "uninstall", "first")
        answer("Select setup language")
        answer("The specified package is not installed")
        assert exit_code(uninstall) == 1
    else:
        # A file in the way, as the comparison finds it.
        assert install(first) == 10
    assert not read_record("first")
    assert_each_file_owned_once()


# The working folder as strace -y shows it, with its path in angle brackets, which may hold blanks but never a ">".
AT_FDCWD = r"AT_FDCWD(?:<[^>]*>)?"
# Where the first install is stopped: the nth call of a kind whose line matches. A new file goes in place by a call that
# refuses to replace one, and the journal is written a third time once all are in place.
STOPS = {
    "at the draft": ("write", rf"write\(\d+<{SHARED}/x\S*\.tmp>", 1),
    "before the rename": ("renameat2", rf'renameat2\({AT_FDCWD}, "[^"]*", {AT_FDCWD}, "{SHARED}/x"', 1),
    "after the rename": ("write", rf"write\(\d+<{SHARED_SETTINGS}/\.~first\.journal\.new>", 3),
}


@pytest.mark.parametrize("stop", STOPS)
def test_of_two_packages_that_put_a_file_at_one_path_at_once_one_owns_it(packager, stop):
    """The first install is stopped on its way to put the shared file in place, while the second installs. The one
    that finds the file of the other in its way fails whole."""
    first, second = shared_package(packager, "first"), shared_package(packager, "second")
    call, matching, nth = STOPS[stop]
    when = first_call(first, call, matching, nth=nth)
    start_afresh()
    stopped = stopped_at_call(first, call, when, pathlib.Path("/tmp/first.trace"))
    with let_go_at_last([stopped]):
        second_code = install(second)
        first_code = go_on(stopped)
    # 10 for a file in the way: found by the comparison, or put there while the install ran.
    assert sorted([first_code, second_code]) == [0, 10]
    assert bool(read_record("first")) == (first_code == 0) and bool(read_record("second")) == (second_code == 0)
    assert_each_file_owned_once()


def shared_file_calls(program):
    """Each call of the install that writes, names or removes a file in the shared folder or its journal, as a call
    and its count among the install's calls of that kind. Those of a settings save are left out: a stop there holds
    the store's lock, for which the other install would wait."""
    touched = re.compile(rf"[^\n]*({SHARED}/|{SHARED_SETTINGS}/\.~first\.journal)")
    trace = run("strace", "-y", "-e", "trace=rename,renameat2,link,unlink,write", program, "silent", check=True).stderr
    points, counts = [], collections.Counter()
    for line in trace.splitlines():
        call = line.partition("(")[0]
        counts[call] += 1
        if touched.match(line):
            points.append((call, counts[call]))
    return points


@pytest.mark.parametrize("follower", ["the other at once", "the other after a kill, then the next install"])
def test_two_packages_with_a_file_at_one_path_keep_one_owner_whatever_call_the_first_is_stopped_at(packager, follower):
    first, second = shared_package(packager, "first"), shared_package(packager, "second")
    start_afresh()
    points = shared_file_calls(first)
    kinds = {call for call, _ in points}
    assert kinds >= {"write", "unlink"} and kinds & {"rename", "renameat2"}, points
    for call, when in points:
        case = f"{follower}, {call} {when}"
        start_afresh()
        if follower == "the other at once":
            stopped = stopped_at_call(first, call, when, pathlib.Path("/tmp/first.trace"))
            with let_go_at_last([stopped]):
                codes = [install(second), go_on(stopped)]
        else:
            killer = ["strace", "-o", "/dev/null", "-e", f"inject={call}:signal=KILL:when={when}"]
            assert install(first, killer) == -9, case
            codes = [install(second), install(first)]
        # 12: the kill came once the first install was whole, and its next install found it so.
        assert codes in ([0, 10], [10, 0], [10, 12]), f"{case}: {codes}"
        assert_each_file_owned_once()


def test_an_upgrade_keeps_its_file_at_its_path_until_the_new_one_replaces_it(packager):
    """The first package's upgrade is stopped once it has set its old shared file aside, while the second package
    installs a file at that path."""
    first = shared_package(packager, "first")
    upgraded = {"x": "first's new x", "a": "new a"}
    upgrade = packager.silent(upgraded, codename="first", version="2.0", target=SHARED)

    def installed():
        start_afresh()
        assert install(first) == 0

    # The old file gets a second name, or is moved, aside.
    installed()
    trace = run("strace", "-e", "trace=link,rename", upgrade, "silent", check=True).stderr
    calls = [line for line in trace.splitlines() if re.match(r"(link|rename)\(", line)]
    aside = next(line for line in calls if re.match(rf'\w+\("{SHARED}/x", "{SHARED}/x\S*\.bkp"', line))
    call = aside.partition("(")[0]
    when = [line for line in calls if line.startswith(f"{call}(")].index(aside) + 1
    installed()
    stopped = stopped_at_call(upgrade, call, when, pathlib.Path("/tmp/first.trace"))
    with let_go_at_last([stopped]):
        assert install(shared_package(packager, "second")) == 10
        assert go_on(stopped) == 0
    assert read_record("first")["ver"] == packed_version(2, 0) and not read_record("second")
    assert_each_file_owned_once({**SHARED_FILES, "first": upgraded})


# The manager's entry as an install through the German wizard names it.
GERMAN_MANAGER_ENTRY = MENU / "pyx-verwaltung-der-softwarepakete.desktop"


def in_german(packager, files, codename, target):
    """A program that installs a package of German alone: through its German wizard, unless it is started with the
    word "silent"."""
    folder = packager.scenario(files, codename=codename, target=target,
                               sources={"licence.index": 'DEU = "licence.txt"\n'})
    scenario = folder / "scenario"
    scenario.write_text(scenario.read_text().replace("langs = ENG", "langs = DEU").replace("ENG.pgm", "DEU.pgm"))
    installer = packager.make(folder, "scenario")
    return patch_program(installer.with_suffix(".silent"), package_of(installer))


def through_the_german_wizard(program, launcher=()):
    """Starts the wizard and takes it past the licence to the install, as the package names its folder, and gives its
    process."""
    wizard = start(*launcher, program)
    see("Endbenutzer-Lizenzvertrag")
    click(*CHECK_BOX)
    click(*NEXT_BUTTON)
    return wizard


def renaming(entry):
    """What matches a rename of a file to the entry in strace's trace. Entries' paths have the folder's slash twice."""
    return rf'rename\("[^"]*", "{entry.parent}/+{entry.name}"\)'


def at_rename(when, signal_name, trace="/dev/null"):
    return ["strace", "-o", trace, "-e", "trace=rename", "-e", f"inject=rename:signal={signal_name}:when={when}"]


def remove_everything():
    """Both packages' uninstalls, the last with the manager's removal, leave no menu entry."""
    for codename in "first", "second":
        yes_to_all(PKGDECK, "uninstall", codename)
    assert not MANAGER.exists()
    assert list(MENU.glob("pyx-*.desktop")) == []


def test_a_manager_entry_that_cannot_be_written_in_another_language_leaves_the_one_that_stands_named(packager):
    start_afresh()
    assert install(packager.silent({"b": "2"}, codename="second", target=SECOND)) == 0
    assert MANAGER_ENTRY.exists()
    run("mount", "--bind", MENU, MENU, check=True)
    run("mount", "-o", "remount,bind,ro", MENU, check=True)
    wizard = through_the_german_wizard(in_german(packager, {"a": "1"}, "first", FIRST))
    answer("erfolgreich abgeschlossen")
    assert exit_code(wizard) == 0
    run("umount", MENU, check=True)
    assert not GERMAN_MANAGER_ENTRY.exists()
    remove_everything()


def test_the_manager_entry_of_a_killed_install_in_another_language_leaves_none_behind(packager):
    """The German wizard is killed as it puts its entry of the manager in place, once the keys name that entry."""
    second = packager.silent({"b": "2"}, codename="second", target=SECOND)
    german = in_german(packager, {"a": "1"}, "first", FIRST)
    trace = pathlib.Path("/tmp/first.trace")
    start_afresh()
    assert install(second) == 0
    wizard = through_the_german_wizard(german, ["strace", "-f", "-o", trace, "-e", "trace=rename"])
    answer("erfolgreich abgeschlossen")
    assert exit_code(wizard) == 0
    # The install runs on a thread of its own, whose calls strace counts apart.
    renames = collections.Counter()
    for line in trace.read_text().splitlines():
        thread, call = line.split(maxsplit=1)
        renames[thread] += call.startswith("rename(")
        if re.match(renaming(GERMAN_MANAGER_ENTRY), call):
            killed_at = renames[thread]
            break

    start_afresh()
    assert install(second) == 0
    killer = ["strace", "-f", "-o", "/dev/null", "-e", f"inject=rename:signal=KILL:when={killed_at}"]
    wizard = through_the_german_wizard(german, killer)
    assert exit_code(wizard) == -9
    # The keys name the German entry by now, which may or may not be in place.
    assert MANAGER_ENTRY.exists() and (SHARED_SETTINGS / ".~first.journal").exists()
    remove_everything()


def test_two_first_installs_in_two_languages_at_once_leave_one_manager_entry(packager):
    """The English install is stopped once it has put its entry of the manager in place, before its record, while the
    German one installs whole."""
    english = packager.silent({"b": "2"}, codename="second", target=SECOND)
    stopped_at = first_call(english, "rename", renaming(MANAGER_ENTRY))
    start_afresh()
    trace = pathlib.Path("/tmp/second.trace")
    tracer = subprocess.Popen([*at_rename(stopped_at, "STOP", trace), english, "silent"])
    stopped = lambda: trace.exists() and "--- stopped by SIGSTOP ---" in trace.read_text()
    eventually(lambda: stopped() or tracer.poll() is not None, lambda: "the install did not stop")
    pid = int(pathlib.Path(f"/proc/{tracer.pid}/task/{tracer.pid}/children").read_text().split()[0])
    with let_go_at_last([(tracer, pid)]):
        wizard = through_the_german_wizard(in_german(packager, {"a": "1"}, "first", FIRST))
        answer("erfolgreich abgeschlossen")
        assert exit_code(wizard) == 0
        assert go_on((tracer, pid)) == 0
    # Each install removes only what stood before it looked: the later one's entry stands.
    assert len(list(MENU.glob("pyx-*.desktop"))) == 1
    remove_everything()
