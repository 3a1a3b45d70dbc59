"""An interrupt, a closed terminal or a request to end, reaching the process group at a terminal or without one, ends
the end-to-end tests at once, whoever runs them: root, or an ordinary user whose tests run as root through sudo, out of
reach of the user's signals. The run then ends by that signal."""

import contextlib
import ctypes
import fcntl
import itertools
import os
import pathlib
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import termios
import threading
import time

import pytest

from desktop import eventually
from harness import PKGDECK, PKGDECK_I386, PROJECT, run

# Each of these runs for a minute or more, and they are many.
LONG_TEST = "test_what_runs_after_a_kill_first_finishes_or_undoes_it"
# Far below what the tests that were started would take to the end.
ENDED_WITHIN_SECONDS = 30
# Every process of the run has it in its environment, as sudo passes the environment on to what runs as root.
MARK_NAME = "PKGDECK_INTERRUPTED_RUN"
MARK = f"{MARK_NAME}=1".encode()
TESTER_ID = 1235
TESTER_HOME = pathlib.Path("/tmp/tester")


def processes_of_run():
    """By id, those that have not ended: their words, joined by blanks, and their parent's id."""
    found = {}
    for entry in pathlib.Path("/proc").iterdir():
        with contextlib.suppress(OSError):
            if entry.name.isdigit() and MARK in (entry / "environ").read_bytes().split(b"\0"):
                words = (entry / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
                parent = int((entry / "stat").read_text().rpartition(")")[2].split()[1])
                found[int(entry.name)] = words, parent
    return found


def programs_of_run():
    """The first word of each one's command line, which a blank inside a path leaves whole."""
    found = []
    for pid in processes_of_run():
        with contextlib.suppress(OSError):
            found.append(pathlib.Path(f"/proc/{pid}/cmdline").read_bytes().split(b"\0")[0].decode(errors="replace"))
    return found


# The words of ./dev once it runs its stages, and of the guard of each stage, its child.
RUNNER = " tools/run_stage.py "


def the_runner():
    """./dev, which the caller started: the one process of the runner's words whose parent has other words."""
    running = processes_of_run()
    return next(pid for pid, (words, parent) in running.items()
                if RUNNER in words and RUNNER not in running.get(parent, ("", 0))[0])


# As many as make a machine busy: three for each processor, each turning as fast as it can.
BUSY_PROCESSES = 3 * os.cpu_count()


@contextlib.contextmanager
def beside_busy_processes():
    """While the block runs, the machine is busy with processes that are no part of the run."""
    loops = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(BUSY_PROCESSES)]
    try:
        yield
    finally:
        for loop in loops:
            loop.kill()
        for loop in loops:
            loop.wait()


def a_test_has_started_its_work():
    """A test runs in a sandbox of its own, with its display, and has started a program: the words of its pytest come
    first there alone."""
    inner = f"{sys.executable} -m pytest -q --no-header"
    running = processes_of_run()
    tests = {pid for pid, (words, _) in running.items() if words.startswith(inner)}
    return any(parent in tests for _, parent in running.values())


def end_run():
    """What an interrupt left running, and what went on starting meanwhile."""
    def has_ended():
        left = processes_of_run()
        for pid in left:
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)
        return not left

    eventually(has_ended)


def as_root():
    """The checkout that root runs the tests from, the words before the command, and the command: ./dev, as a person
    runs them."""
    return PROJECT, [], ["./dev", "test", "e2e", "-k", LONG_TEST]


def as_a_user_with_sudo_rights():
    """A checkout of the user's own, closed to others as a umask of 077 makes it, and pytest, as the checkout has the
    tests and the programs but nothing to build them from. The user is in the group whose rule asks for a password,
    and has a rule that needs none, as on many a build machine; it names the user by number, which the machine may
    already give to another name."""
    run("useradd", "--non-unique", "--uid", str(TESTER_ID), "--groups", "sudo", "--no-create-home",
        "--home-dir", TESTER_HOME, "--shell", "/bin/sh", "pkgdeck-tester", check=True)
    rule = pathlib.Path("/etc/sudoers.d/pkgdeck-tester")
    rule.write_text(f"#{TESTER_ID} ALL=(ALL:ALL) NOPASSWD: ALL\n")
    rule.chmod(0o440)
    checkout = TESTER_HOME / "checkout"
    shutil.copytree(PROJECT / "tests", checkout / "tests")
    for program in PKGDECK, PKGDECK_I386:
        copy = checkout / program.relative_to(PROJECT)
        copy.parent.mkdir(parents=True)
        shutil.copy(program, copy)
    for path in TESTER_HOME, *TESTER_HOME.rglob("*"):
        shutil.chown(path, TESTER_ID, TESTER_ID)
        path.chmod(path.stat().st_mode & 0o700)
    launcher = ["setpriv", f"--reuid={TESTER_ID}", f"--regid={TESTER_ID}", "--init-groups", "env",
                f"HOME={TESTER_HOME}"]
    tests = f"tests/e2e/test_interrupted_upgrade.py::{LONG_TEST}"
    return checkout, launcher, [sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", tests]


def as_a_person_starts_it(terminal):
    """In the child: a program that a person starts takes each of the signals that end a run, whatever the run of
    these tests was started ignoring. In a terminal, its standard input, a pseudo-terminal, becomes the terminal of its
    new session."""
    for number in signal.SIGINT, signal.SIGHUP, signal.SIGTERM, signal.SIGQUIT:
        signal.signal(number, signal.SIG_DFL)
    os.setsid()
    if terminal:
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class Session:
    """Runs a command as the first process of a session, and keeps what it prints. In a terminal, the session's terminal
    is a new pseudo-terminal, as for a shell in a terminal window, and sudo gives what it runs one of its own."""

    def __init__(self, command, terminal, **options):
        self.terminal = terminal
        self.output, side = os.openpty() if terminal else os.pipe()
        self.process = subprocess.Popen(command, stdin=side if terminal else subprocess.DEVNULL, stdout=side,
                                        stderr=side, preexec_fn=lambda: as_a_person_starts_it(terminal), **options)
        os.close(side)
        self.printed = []
        self.closed = threading.Event()
        self.reader = threading.Thread(target=self.read)
        self.reader.start()

    def read(self):
        # The output reads as closed once no process has it open.
        with contextlib.suppress(OSError):
            while not self.closed.is_set():
                if select.select([self.output], [], [], 0.1)[0]:
                    if not (chunk := os.read(self.output, 65536)):
                        break
                    self.printed.append(chunk)

    def type(self, keys):
        os.write(self.output, keys.encode())

    def ctrl_c(self):
        self.type("\x03")

    def close_the_terminal(self):
        """As closing a terminal window does: the first process of the session gets a hang-up, and what the rest
        write to the terminal goes nowhere."""
        self.closed.set()
        self.reader.join()
        os.close(self.output)

    def signal_group(self, number):
        os.killpg(self.process.pid, number)

    def signal_first(self, number):
        os.kill(self.process.pid, number)

    def text(self):
        """What the reader has taken so far: once the run has ended, it may still be taking the rest."""
        return b"".join(self.printed).decode(errors="replace")

    def all_printed(self):
        """Once the run's processes have ended: what they printed to the end, which the reader may still be taking."""
        self.reader.join(ENDED_WITHIN_SECONDS)
        return self.text()

    def close(self):
        self.process.wait()
        if not self.closed.is_set():
            self.closed.set()
            self.reader.join()
            os.close(self.output)


def signal_a_thread_that_runs_a_test(pid, number):
    """To one of the threads of the test runner that wait for a test."""
    threads = [int(entry.name) for entry in pathlib.Path(f"/proc/{pid}/task").iterdir() if entry.name != str(pid)]
    assert threads, "the run has no thread but its first"
    libc = ctypes.CDLL(None, use_errno=True)
    assert libc.tgkill(pid, threads[0], number) == 0, os.strerror(ctypes.get_errno())


# How the run is ended: whether it has a terminal, what ends it, and the signal that reaches it.
ENDINGS = {
    "Ctrl-C at a terminal": (True, Session.ctrl_c, signal.SIGINT),
    "its terminal closed": (True, Session.close_the_terminal, signal.SIGHUP),
    "an interrupt to its process group": (False, lambda session: session.signal_group(signal.SIGINT), signal.SIGINT),
    "a TERM to its process group": (False, lambda session: session.signal_group(signal.SIGTERM), signal.SIGTERM),
    # As a kill of its number alone does: ./dev hands the signal on to the group that it leads.
    "a TERM to its first process alone": (False, lambda session: session.signal_first(signal.SIGTERM), signal.SIGTERM),
    # As the kernel may give a signal to a process: to one of its threads that does not block it, not the first.
    "a TERM to a thread of its test runner that waits for a test":
        (False, lambda session: signal_a_thread_that_runs_a_test(the_stage(), signal.SIGTERM), signal.SIGTERM),
}
WHO = {"root": as_root, "a user with sudo rights": as_a_user_with_sudo_rights}
CASES = [*itertools.product(WHO, list(ENDINGS)[:4]), ("root", "a TERM to its first process alone"),
         ("a user with sudo rights", "a TERM to a thread of its test runner that waits for a test")]


def start_run(command, terminal, checkout=PROJECT, launcher=(), **environment):
    """The command in a session of its own, with the mark of the run on each of its processes."""
    inherited = {name: value for name, value in os.environ.items() if name != "PKGDECK_TEST_SANDBOX"}
    return Session([*launcher, *command], terminal, cwd=checkout,
                   env={**inherited, "PKGDECK_JOBS": "2", MARK_NAME: "1", **environment})


@contextlib.contextmanager
def a_run(command, terminal, checkout=PROJECT, launcher=(), **environment):
    """The run of start_run, for the time of a with block: what it leaves running ends with the block."""
    session = start_run(command, terminal, checkout, launcher, **environment)
    try:
        yield session
    finally:
        end_run()
        session.close()


def ends_in_time(session):
    """Waits for the session's first process to end, and fails with what is still running when it does not."""
    try:
        session.process.wait(ENDED_WITHIN_SECONDS)
    except subprocess.TimeoutExpired:
        pytest.fail(f"still running: {processes_of_run()}")


def the_stage():
    """The pytest that ./dev runs as its stage, or that the user runs."""
    return next(pid for pid, (words, _) in processes_of_run().items() if " -m pytest -q -p no:cacheprovider " in words)


class SignalsTaken:
    """Counts the signals of a number that reach a process, traced by strace, which sees an ignored signal too. Each
    of its threads is traced, as a signal to the process reaches any one of them that blocks none."""

    def __init__(self, pid, number):
        self.pid = pid
        self.log = pathlib.Path(f"/tmp/signals-of-{pid}")
        name = signal.Signals(number).name
        threads = [entry.name for entry in pathlib.Path(f"/proc/{pid}/task").iterdir()]
        self.tracer = subprocess.Popen(["strace", "-qq", "-e", "trace=none", "-e", f"signal={name}", "-o", self.log,
                                        "-p", ",".join(threads)], stderr=subprocess.DEVNULL)
        eventually(lambda: all(self.traced(pid, thread) for thread in threads), lambda: "strace did not attach")

    @staticmethod
    def traced(pid, thread):
        with contextlib.suppress(FileNotFoundError):
            return "TracerPid:\t0\n" not in pathlib.Path(f"/proc/{pid}/task/{thread}/status").read_text()
        return True

    def count(self):
        """Those from another process: one that a signal ends ends itself by it once it has done its work."""
        self.tracer.wait()
        lines = self.log.read_text().splitlines()
        return sum("--- SIG" in line and f" si_pid={self.pid}," not in line for line in lines)


@pytest.mark.parametrize("who, ending", CASES, ids=[f"{who}, {ending}" for who, ending in CASES])
def test_a_signal_ends_the_tests_that_run_starts_no_more_and_ends_the_run(who, ending):
    terminal, end, number = ENDINGS[ending]
    checkout, launcher, command = WHO[who]()
    # Root's sandboxes take the request to end, and the run waits for no kill that it holds back for them: here that
    # kill would come long after the run must have ended.
    patience = {"PKGDECK_TEST_KILL_SECONDS": str(10 * ENDED_WITHIN_SECONDS)} if who == "root" else {}
    with a_run(command, terminal, checkout, launcher, **patience) as session:
        eventually(a_test_has_started_its_work, session.text, seconds=300)
        # ./dev hands the signal on to its stage, which must take it once.
        taken = SignalsTaken(the_stage(), number) if command[0] == "./dev" else None
        end(session)
        ends_in_time(session)
        assert session.process.returncode == -number, session.text()
        eventually(lambda: not processes_of_run(), lambda: f"left: {processes_of_run()}", seconds=ENDED_WITHIN_SECONDS)
        assert not taken or taken.count() == 1
        # What a closed terminal would have shown is lost. Elsewhere pytest says how it ended, and ./dev which stage.
        if not session.closed.is_set():
            said = "KeyboardInterrupt" if number == signal.SIGINT else f"RunEnded: {signal.Signals(number).name}"
            assert said in session.all_printed(), session.text()
            assert command[0] != "./dev" or "== End-to-end tests failed" in session.text(), session.text()


# A test of some twenty seconds, which a signal reaches as it runs.
SHORT_TEST = "test_from_the_first_install_to_the_removal_of_the_manager"
# A run that was started ignoring a signal, and the signal that then reaches its process group.
IGNORED = {
    "under nohup, its group hung up": (["nohup", "./dev", "test", "e2e", "-k", SHORT_TEST], signal.SIGHUP),
    # A script's job in the background ignores an interrupt, and the script waits for it, ignoring one too.
    "a script's job in the background, its group interrupted":
        (["bash", "-c", f"./dev test e2e -k {SHORT_TEST} & trap '' INT; wait $!"], signal.SIGINT),
}


@pytest.mark.parametrize("ending", IGNORED)
def test_a_signal_that_the_run_ignores_leaves_it_to_its_pass(ending):
    command, number = IGNORED[ending]
    with a_run(command, terminal=False) as session:
        eventually(a_test_has_started_its_work, session.text, seconds=300)
        session.signal_group(number)
        session.process.wait()
        assert session.process.returncode == 0, session.all_printed()
        assert "1 passed" in session.all_printed()


# A stage whose tests would run far longer than the wait for the run's end, and what shows that they run.
LONG_UNIT_TESTS = "picture/jpeg|picture/formats"


def long_unit_tests_run():
    return a_test_program_runs("test_picture_jpeg")


def ctrl_c_to_a_script_that_ignores_it(session):
    """In an interactive shell, a script that ignores an interrupt runs ./dev: Ctrl-C, which the terminal says it took,
    and then a TERM to ./dev alone, which the script waits for."""
    session.type(f"bash -c \"trap '' INT; ./dev test '{LONG_UNIT_TESTS}'\"; echo \"./dev ended: $?\"\n")
    eventually(long_unit_tests_run, session.text, seconds=300)
    session.ctrl_c()
    eventually(lambda: "^C" in session.text(), session.text)
    os.kill(the_runner(), signal.SIGTERM)
    eventually(lambda: dev_ended(session), session.text, seconds=ENDED_WITHIN_SECONDS)
    return int(dev_ended(session)[0].rpartition(" ")[2]) - 128


def a_hang_up_under_nohup(session):
    """./dev under nohup, its group hung up, and then a TERM to ./dev alone."""
    eventually(long_unit_tests_run, session.text, seconds=300)
    session.signal_group(signal.SIGHUP)
    session.signal_first(signal.SIGTERM)
    ends_in_time(session)
    return -session.process.returncode


# The command of a session that ignores a signal, and what then happens to it: the signal that ./dev's caller ignores
# leaves the run to its pass, and the TERM that comes after it ends the run.
IGNORED_THEN_ENDED = {
    "Ctrl-C to a script that ignores an interrupt, then a TERM": (["bash", "--norc", "--noprofile", "-i"], True,
                                                                  ctrl_c_to_a_script_that_ignores_it),
    "a hang-up under nohup, then a TERM": (["nohup", "./dev", "test", LONG_UNIT_TESTS], False, a_hang_up_under_nohup),
}


@pytest.mark.parametrize("ending", IGNORED_THEN_ENDED)
def test_an_ignored_signal_hides_no_later_one(ending):
    command, terminal, end = IGNORED_THEN_ENDED[ending]
    before = what_the_run_may_leave()
    with a_run(command, terminal, PKGDECK_BUILDS="x86_64") as session:
        assert end(session) == signal.SIGTERM, session.text()
        # The reader may still be taking the runner's last words.
        eventually(lambda: "== Unit tests failed" in session.text(), session.text)
        nothing_is_left(before, the_rest_of_the_run)


def words_of(pid):
    with contextlib.suppress(OSError):
        return pathlib.Path(f"/proc/{pid}/cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
    return ""


def children_of(pid):
    with contextlib.suppress(OSError):
        return [int(child) for child in pathlib.Path(f"/proc/{pid}/task/{pid}/children").read_text().split()]
    return []


class StageStart:
    """The steps by which ./dev starts the stage of its unit tests, each seen the moment that it comes: ./dev has become
    the runner, which starts the guard of the plan, which starts the run of ./dev that plans the stages, and then the
    stage's guard, which starts the stage's shell."""

    def __init__(self, dev):
        self.dev = dev
        self.guards = []

    def guards_seen(self):
        for guard in children_of(self.dev):
            if guard not in self.guards and RUNNER in words_of(guard):
                self.guards.append(guard)
        return self.guards

    def commands_of(self, guard):
        return [words_of(command) for command in children_of(guard)]

    def dev_has_started(self):
        return True

    def dev_runs_the_stages(self):
        return RUNNER in words_of(self.dev)

    def the_plan_s_guard_runs(self):
        return len(self.guards_seen()) >= 1

    def dev_plans(self):
        return any(words.startswith("/bin/bash ./dev ") for guard in self.guards_seen() for words in
                   self.commands_of(guard))

    def the_stage_s_guard_runs(self):
        return len(self.guards_seen()) >= 2

    def the_stage_s_shell_runs(self):
        return any(words.startswith("/bin/bash /dev/fd/3 unit_tests") for guard in self.guards_seen() for words in
                   self.commands_of(guard))


STAGE_START_STEPS = [StageStart.dev_has_started, StageStart.dev_runs_the_stages, StageStart.the_plan_s_guard_runs,
                     StageStart.dev_plans, StageStart.the_stage_s_guard_runs, StageStart.the_stage_s_shell_runs]
# How the signal comes, as above: whether the run has a terminal, what sends it, and the signal.
STAGE_START_ENDINGS = {
    "Ctrl-C at a terminal": (True, Session.ctrl_c, signal.SIGINT),
    "a TERM to its process group": (False, lambda session: session.signal_group(signal.SIGTERM), signal.SIGTERM),
    "a hang-up to its process group": (False, lambda session: session.signal_group(signal.SIGHUP), signal.SIGHUP),
    "a TERM to ./dev alone": (False, lambda session: session.signal_first(signal.SIGTERM), signal.SIGTERM),
    "a hang-up to ./dev alone": (False, lambda session: session.signal_first(signal.SIGHUP), signal.SIGHUP),
    # bash ignores a quit of its own.
    "a QUIT to ./dev alone": (False, lambda session: session.signal_first(signal.SIGQUIT), signal.SIGQUIT),
    "a QUIT to its process group": (False, lambda session: session.signal_group(signal.SIGQUIT), signal.SIGQUIT),
}
# Each step passes in a moment, which a try may miss by a little.
TRIES_AT_EACH_STEP = 3


@pytest.mark.parametrize("ending", STAGE_START_ENDINGS)
@pytest.mark.parametrize("step", STAGE_START_STEPS, ids=[step.__name__ for step in STAGE_START_STEPS])
def test_a_signal_as_a_stage_starts_ends_the_run(step, ending):
    terminal, end, number = STAGE_START_ENDINGS[ending]
    for attempt in range(TRIES_AT_EACH_STEP):
        with a_run(["./dev", "test", "base"], terminal, PKGDECK_BUILDS="x86_64") as session:
            start = StageStart(session.process.pid)
            # Not a wait that sleeps, which would let the moment pass.
            while not step(start):
                assert session.process.poll() is None, f"{step.__name__} never came: {session.all_printed()}"
            end(session)
            ends_in_time(session)
            assert session.process.returncode == -number, f"{attempt}:\n{session.all_printed()}"
            assert "tests passed" not in session.all_printed(), attempt
            eventually(lambda: not processes_of_run(), lambda: f"left: {processes_of_run()}", seconds=5)


# The moments after its start at which a quit reaches ./dev, in milliseconds: bash, which ./dev once was up to its
# runner, ignores a quit of its own from its first instruction.
QUIT_MOMENTS = range(0, 30, 2)


def test_a_quit_in_dev_s_first_moments_ends_the_run_by_it():
    for moment in QUIT_MOMENTS:
        with a_run(["./dev", "test", "base"], False, PKGDECK_BUILDS="x86_64") as session:
            time.sleep(moment / 1000)
            session.signal_first(signal.SIGQUIT)
            ends_in_time(session)
            assert session.process.returncode == -signal.SIGQUIT, f"{moment}:\n{session.all_printed()}"


# ./dev as some daemons and job runners start their children, ignoring a child's end, which would leave ninja and
# ctest without their children's statuses.
IGNORING_CHILDREN = [sys.executable, "-c", "import os, signal, sys; signal.signal(signal.SIGCHLD, signal.SIG_IGN); "
                     "os.execvp('./dev', ['./dev', *sys.argv[1:]])"]


def a_link_in_a_folder_of_programs():
    """./dev as a person puts it on PATH, by a link of another name, started from another folder."""
    programs = pathlib.Path("/tmp/programs")
    programs.mkdir()
    (programs / "pkgdeck-dev").symlink_to(PROJECT / "dev")
    return ["env", f"PATH={programs}:{os.environ['PATH']}", "pkgdeck-dev"], pathlib.Path("/")


# How ./dev is called, and the folder that its caller is in.
CALLERS = {
    "a caller that ignores a child's end": lambda: (IGNORING_CHILDREN, PROJECT),
    "a link from another folder": a_link_in_a_folder_of_programs,
}


@pytest.mark.parametrize("caller", CALLERS)
def test_a_run_passes_however_dev_is_called(caller):
    command, folder = CALLERS[caller]()
    with a_run([*command, "test", "base"], False, folder, PKGDECK_BUILDS="x86_64") as session:
        session.process.wait(300)
        assert session.process.returncode == 0, session.all_printed()
        assert "100% tests passed" in session.all_printed()


def test_a_term_ends_a_run_whose_caller_ignores_a_child_s_end():
    before = what_the_run_may_leave()
    with a_run([*IGNORING_CHILDREN, "test", LONG_UNIT_TESTS], terminal=False, PKGDECK_BUILDS="x86_64") as session:
        eventually(long_unit_tests_run, session.text, seconds=300)
        session.signal_first(signal.SIGTERM)
        ends_in_time(session)
        assert session.process.returncode == -signal.SIGTERM, session.text()
        nothing_is_left(before)


def dev_of(session):
    """./dev, which the session's script started, and not the processes that ./dev starts."""
    return next(pid for pid, (words, parent) in processes_of_run().items()
                if RUNNER in words and parent == session.process.pid)


# ./dev as a script calls it, with no job control: in the script's process group, which ./dev does not lead.
ALONE = {f"a {signal.Signals(number).name} to ./dev alone, called by a script": number
         for number in (signal.SIGTERM, signal.SIGHUP)}


@pytest.mark.parametrize("ending", ALONE)
def test_a_signal_to_dev_alone_ends_the_run_where_dev_leads_no_group(ending):
    number = ALONE[ending]
    with a_run(["bash", "-c", f'./dev test e2e -k {LONG_TEST}; echo "./dev ended: $?"'], terminal=False) as session:
        eventually(a_test_has_started_its_work, session.text, seconds=300)
        taken = SignalsTaken(the_stage(), number)
        os.kill(dev_of(session), number)
        ends_in_time(session)
        assert f"./dev ended: {128 + number}" in session.all_printed(), session.text()
        assert "== End-to-end tests failed" in session.text()
        eventually(lambda: not processes_of_run(), lambda: f"left: {processes_of_run()}", seconds=5)
        assert taken.count() == 1


def a_checkout_to_build():
    """A copy of the checkout without its builds, which ./dev build makes from the start."""
    checkout = pathlib.Path("/tmp/checkout")
    shutil.copytree(PROJECT, checkout, ignore=shutil.ignore_patterns("build", ".git"), symlinks=True)
    return checkout


def a_compiler_runs():
    return any(words.startswith("/usr/lib/gcc/") for words, _ in processes_of_run().values())


# How ./dev build is ended: whether it has a terminal, the command, what ends it, and the signal that reaches it.
BUILD_ENDINGS = {
    "Ctrl-C at a terminal": (True, ["./dev", "build"], Session.ctrl_c, signal.SIGINT),
    "its terminal closed": (True, ["./dev", "build"], Session.close_the_terminal, signal.SIGHUP),
    "a hang-up of its process group": (False, ["./dev", "build"],
                                       lambda session: session.signal_group(signal.SIGHUP), signal.SIGHUP),
    "a TERM to ./dev alone, called by a script": (False, ["bash", "-c", './dev build; echo "./dev ended: $?"'],
                                                  lambda session: os.kill(dev_of(session), signal.SIGTERM),
                                                  signal.SIGTERM),
}


@pytest.mark.parametrize("ending", BUILD_ENDINGS)
def test_a_signal_ends_the_build_with_its_compilers_and_then_dev(ending):
    terminal, command, end, number = BUILD_ENDINGS[ending]
    # Each file is compiled, not found in a cache.
    with a_run(command, terminal, a_checkout_to_build(), CCACHE_DISABLE="1") as session:
        eventually(a_compiler_runs, session.text, seconds=120)
        end(session)
        ends_in_time(session)
        eventually(lambda: not processes_of_run(), lambda: f"left: {processes_of_run()}", seconds=5)
        if command[0] == "bash":
            assert f"./dev ended: {128 + number}" in session.all_printed(), session.text()
        else:
            assert session.process.returncode == -number, session.text()
        assert session.closed.is_set() or "== Build failed" in session.all_printed(), session.text()


def what_the_run_may_leave():
    """The X servers' sockets and the temporary files and folders: those of this test's own display were there
    before."""
    return {*pathlib.Path("/tmp/.X11-unix").glob("X*"), *pathlib.Path("/tmp").glob("tmp.*"),
            *pathlib.Path("/tmp").glob("pkgdeck-test-*"), *pathlib.Path("/tmp").glob(".X*-lock")}


def nothing_is_left(before, rest=processes_of_run):
    """Waits for the rest of the run to end, and fails where it doesn't, or where the run left what it may leave."""
    eventually(lambda: not rest(), lambda: f"left: {rest()}", seconds=5)
    assert what_the_run_may_leave() == before


def a_server_runs(program):
    """Whether the run's tests have started the program, an X server of a display of the tests or a TLS server."""
    return program in programs_of_run()


def test_the_unit_tests_that_these_tests_run_are_built_before_the_first_of_them():
    """The tests of ./dev's own stages wait for a unit test to start, a wait that a build of its program would take up
    on a busy machine."""
    listed = (PROJECT / "build/x86_64/test-programs.txt").read_text().splitlines()
    programs = [line.split()[1] for line in listed]
    built = run("flock", PROJECT / "build/x86_64.lock", "ninja", "-C", PROJECT / "build/x86_64", *programs, check=True)
    assert "ninja: no work to do." in built.stdout, built.stdout


# How the unit tests are ended: whether they have a terminal, what ends them, the signal that reaches them, the tests
# that run and the server that they have started when the signal comes.
UNIT_TEST_ENDINGS = {
    "its terminal closed, while a display runs":
        (True, Session.close_the_terminal, signal.SIGHUP, "x11|controls", "Xvfb"),
    "its terminal closed, while a TLS server runs":
        (True, Session.close_the_terminal, signal.SIGHUP, "net/tls", "gnutls-serv"),
    "Ctrl-\\ at a terminal, while a display runs":
        (True, lambda session: session.type("\x1c"), signal.SIGQUIT, "x11|controls", "Xvfb"),
    "a TERM to its process group, while a TLS server runs":
        (True, lambda session: session.signal_group(signal.SIGTERM), signal.SIGTERM, "net/tls", "gnutls-serv"),
    # As timeout -s KILL ends a run, and a CI runner cancels one: ./dev can hand nothing on. The tests that run
    # would take far longer than the wait for their end.
    "a KILL to its process group, while a display runs":
        (False, lambda session: session.signal_group(signal.SIGKILL), signal.SIGKILL, "x11|controls", "Xvfb"),
    # Before the test has connected to its own server, which would end when its last client leaves.
    "a KILL to its process group, while a test's own X server starts":
        (False, lambda session: session.signal_group(signal.SIGKILL), signal.SIGKILL, "x11/canvas", "Xvfb"),
}


@pytest.mark.parametrize("ending", UNIT_TEST_ENDINGS)
def test_a_signal_to_the_unit_tests_leaves_no_server_and_no_folder(ending):
    terminal, end, number, tests, server = UNIT_TEST_ENDINGS[ending]
    before = what_the_run_may_leave()
    with a_run(["./dev", "test", tests], terminal, PKGDECK_BUILDS="x86_64") as session:
        eventually(lambda: a_server_runs(server), session.text, seconds=300)
        end(session)
        ends_in_time(session)
        assert session.process.returncode == -number, session.text()
        eventually(lambda: not processes_of_run(), lambda: f"left: {processes_of_run()}", seconds=5)
        eventually(lambda: what_the_run_may_leave() == before, lambda: f"left: {what_the_run_may_leave() - before}",
                   seconds=5)


def test_a_passing_run_of_the_unit_tests_leaves_nothing_in_tmp():
    before = what_the_run_may_leave()
    with a_run(["./dev", "test", "support/sandbox"], terminal=False, PKGDECK_BUILDS="x86_64") as session:
        session.process.wait()
        assert session.process.returncode == 0, session.text()
        assert what_the_run_may_leave() == before


def a_tmp_on_disk():
    """A folder of the machine's disk over /tmp, in a mount namespace of the run's own, where a file's removal takes
    longer than in memory. The run's home, whose caches the build fills, is elsewhere."""
    disk = PROJECT / "build" / f"tmp-on-disk-{os.getpid()}"
    shutil.rmtree(disk, ignore_errors=True)
    disk.mkdir(parents=True)
    disk.chmod(0o1777)
    kind = run("findmnt", "-n", "-o", "FSTYPE", "-T", disk, check=True).stdout.strip()
    assert kind != "tmpfs", f"{disk} is in memory"
    return disk, ["env", "HOME=/root", "unshare", "-m", "sh", "-c", 'mount -n --bind "$0" /tmp && exec "$@"', disk,
                  "./dev"], PROJECT


def a_relative_tmpdir():
    """As TMPDIR=tmp in a folder of the caller's, which holds tmp."""
    caller = pathlib.Path("/tmp/caller")
    (caller / "tmp").mkdir(parents=True)
    return caller / "tmp", ["env", "TMPDIR=tmp", PROJECT / "dev"], caller


def left_in(folder):
    """What is in the folder but the folders of the X servers' sockets, which stay, empty, as in any /tmp."""
    return [path for path in folder.rglob("*") if not (path.parent == folder and path.name in (".X11-unix", ".ICE-unix"))]


# Where the tests' temporary files go: the folder, the words that run ./dev and the folder that it starts in.
TEMPORARY_FOLDERS = {"a /tmp on disk": a_tmp_on_disk, "a relative TMPDIR": a_relative_tmpdir}
RUNS_THAT_LEAVE_NOTHING = 3


@pytest.mark.parametrize("folder", TEMPORARY_FOLDERS)
def test_passing_runs_of_the_tools_tests_leave_nothing_in_the_temporary_folder(folder):
    temporary, dev, caller = TEMPORARY_FOLDERS[folder]()
    try:
        for attempt in range(RUNS_THAT_LEAVE_NOTHING):
            with a_run([*dev, "test", "support/tools"], False, caller, PKGDECK_BUILDS="x86_64") as session:
                session.process.wait()
                assert session.process.returncode == 0, f"{attempt}:\n{session.all_printed()}"
                assert "100% tests passed" in session.all_printed()
                assert not left_in(temporary), (attempt, left_in(temporary))
    finally:
        shutil.rmtree(temporary, ignore_errors=True)


def a_read_only_folder():
    """In a mount namespace of the run's own, as a full or a read-only disk leaves a folder that no file can be made in,
    root's none the less."""
    folder = pathlib.Path("/tmp/read-only")
    folder.mkdir()
    return ["unshare", "-m", "sh", "-c", 'mount -n -t tmpfs -o ro read-only "$0" && exec "$@"', folder, "env",
            f"TMPDIR={folder}"], "./dev: TMPDIR names a folder that ./dev can't make its temporary files in"


def a_file():
    file = pathlib.Path("/tmp/a-file")
    file.write_text("")
    return ["env", f"TMPDIR={file}"], "./dev: TMPDIR names no folder"


# A TMPDIR in which no temporary file can be made: the words before ./dev and what ./dev says.
TMPDIRS_OF_NO_USE = {
    # As one that was removed since the shell started.
    "a folder that is not there": lambda: (["env", "TMPDIR=/tmp/gone"], "./dev: TMPDIR names no folder: /tmp/gone"),
    "a file": a_file,
    "a read-only folder": a_read_only_folder,
}


@pytest.mark.parametrize("tmpdir", TMPDIRS_OF_NO_USE)
def test_dev_says_at_once_that_tmpdir_is_of_no_use_and_runs_no_stage(tmpdir):
    before, said = TMPDIRS_OF_NO_USE[tmpdir]()
    with a_run([*before, "./dev", "test", "support/tools"], False, PKGDECK_BUILDS="x86_64") as session:
        ends_in_time(session)
        assert session.process.returncode == 1, session.all_printed()
        assert said in session.all_printed()
        assert "==" not in session.all_printed()


# The tests that a display's work folder, in the temporary folder, is made for, and what they say where it isn't.
DISPLAY_TESTS = "WithDisplay.*"
NO_SIGN = "the process at its other end has ended"


def test_a_test_whose_display_makes_no_work_folder_fails_at_once_naming_the_sign():
    """Where the display's script can make no work folder, it ends at once, and the tests that wait for a sign from
    what it runs fail then: ./dev would have said that TMPDIR is of no use."""
    program = PROJECT / "build/x86_64/tests/support/test_support_tools"
    with a_run([program, f"--gtest_filter={DISPLAY_TESTS}"], False, TMPDIR="/tmp/gone") as session:
        ends_in_time(session)
        assert session.process.returncode == 1, session.all_printed()
        assert "no sign through /tmp/pkgdeck-test-" in session.all_printed()
        assert NO_SIGN in session.all_printed()
        assert "FAILED  ] WithDisplay.AKilledScriptLeavesNoWorkFolder" in session.all_printed()

@contextlib.contextmanager
def interactive_shell(tostop=True, checkout=PROJECT, launcher=()):
    """bash as a terminal window starts it, under stty tostop, which stops a job behind the foreground that writes to
    the terminal, unless told otherwise. What the run leaves ends with it."""
    with a_run(["bash", "--norc", "--noprofile", "-i"], True, checkout, launcher, PKGDECK_BUILDS="x86_64") as session:
        if tostop:
            session.type("stty tostop\n")
        yield session


def dev_ended(session):
    """What the shell said of the run's end once it has ended: the words that the command line typed are not it."""
    return re.search(r"\./dev ended: \d+", session.text())


def passes_to_its_end(session, command):
    """Types the command, which takes the run to its end, and waits for the shell to say that it passed."""
    session.type(f'{command}; echo "./dev ended: $?"\n')
    eventually(lambda: dev_ended(session), session.text, seconds=300)
    assert dev_ended(session)[0] == "./dev ended: 0", session.text()


def test_a_run_in_an_interactive_shell_under_stty_tostop_passes():
    with interactive_shell() as session:
        passes_to_its_end(session, "./dev test support/tools")


def state_of(pid):
    """A letter: T when the process is stopped."""
    with contextlib.suppress(OSError):
        return pathlib.Path(f"/proc/{pid}/stat").read_text().rpartition(")")[2].split()[0]
    return None


def is_held(pid, run):
    """Stopped, or waiting in the kernel for a child that it started by vfork and that stopped before it started its
    program: such a parent can't stop until its child goes on, and does nothing meanwhile."""
    if state_of(pid) == "T":
        return True
    words = run[pid][0]
    return state_of(pid) == "D" and any(
        parent == pid and each == words and state_of(child) == "T" for child, (each, parent) in run.items())


def kind_of(words, parent_words):
    """Of the job that the shell runs: ./dev, its stage's guard and shell, ctest, a test program, or None."""
    if RUNNER in words:
        return "stage" if RUNNER in parent_words else "./dev"
    if words.startswith("/bin/bash /dev/fd/3 "):
        return "stage"
    if words.startswith("ctest "):
        return "ctest"
    return "test program" if "/tests/net/test_net_tls " in words else None


def group_of(pid):
    """Its process group's id, or None once it has ended."""
    with contextlib.suppress(OSError):
        return int(pathlib.Path(f"/proc/{pid}/stat").read_text().rpartition(")")[2].split()[2])
    return None


def the_job_of_the_run():
    """Its processes by id, with their kinds: those in the process group of ./dev, which the shell runs as one job
    and stops as one. A tool that a test starts has a group of its own, out of the terminal's reach, from its first
    instruction, and a test program's child that waits to start it stays as it is while the program is stopped."""
    running = processes_of_run()
    kinds = {pid: kind for pid, (words, parent) in running.items()
             if (kind := kind_of(words, running.get(parent, ("", 0))[0]))}
    jobs = {group_of(pid) for pid, kind in kinds.items() if kind == "./dev"}
    return {pid: kind for pid, kind in kinds.items() if group_of(pid) in jobs}


def the_job_has_stopped():
    job = the_job_of_the_run()
    kinds = sorted(job.values())
    return {"./dev", "stage", "ctest", "test program"} <= set(kinds) and all(state_of(pid) == "T" for pid in job)


def the_shell_answers(session):
    """It still reads its terminal, and so runs what is typed after the run."""
    session.type("echo shell: $((6 * 7))\n")
    eventually(lambda: "shell: 42" in session.text(), session.text)


def stopped_by_ctrl_z(session):
    session.type("./dev test net/tls\n")
    eventually(lambda: a_server_runs("gnutls-serv"), session.text, seconds=300)
    session.type("\x1a")
    eventually(the_job_has_stopped, lambda: f"{the_job_of_the_run()}: {list(map(state_of, the_job_of_the_run()))}")


def test_ctrl_z_stops_the_run_as_a_whole_and_fg_takes_it_to_its_pass():
    with interactive_shell() as session:
        stopped_by_ctrl_z(session)
        passes_to_its_end(session, "fg")


def ended_as_typed(session, command, status):
    """Types the command, which ends the run, and the shell says the status that the run ended with."""
    session.type(f"{command}\n")
    session.type('echo "./dev ended: $?"\n')
    eventually(lambda: dev_ended(session), session.text, seconds=300)
    assert dev_ended(session)[0] == f"./dev ended: {status}", session.text()


def taken_on_behind(session):
    session.type("bg\n")
    eventually(lambda: not the_rest_of_the_run(), lambda: f"left: {the_rest_of_the_run()}", seconds=300)
    ended_as_typed(session, "wait %1", 0)


def ended_by_kill(session):
    session.type("kill %1\n")
    eventually(lambda: not the_rest_of_the_run(), lambda: f"left: {the_rest_of_the_run()}", seconds=ENDED_WITHIN_SECONDS)
    the_shell_answers(session)
    assert "Terminated" in session.text(), session.text()


# The shell's own ways with a stopped job, which then goes on writing to the terminal from behind the foreground, or
# ends, while the shell reads the next command.
AFTER_CTRL_Z = {"bg": taken_on_behind, "kill %1": ended_by_kill}


@pytest.mark.parametrize("way", AFTER_CTRL_Z)
def test_the_shell_takes_a_run_stopped_by_ctrl_z_on_as_any_job_and_still_reads_its_terminal(way):
    with interactive_shell(tostop=False) as session:
        stopped_by_ctrl_z(session)
        AFTER_CTRL_Z[way](session)
        the_shell_answers(session)


def stopped_by_a_signal_to_dev_alone(number):
    """As another process stops the job: by a stop that a terminal sends, to ./dev alone."""
    def stop(session):
        session.type("./dev test net/tls\n")
        eventually(lambda: a_server_runs("gnutls-serv"), session.text, seconds=300)
        os.kill(the_runner(), number)
        eventually(the_job_has_stopped, lambda: f"{the_job_of_the_run()}: {list(map(state_of, the_job_of_the_run()))}")
    return stop


# How the run is stopped. A terminal sends a read or a write from behind the foreground to the whole group; here the
# one to ./dev alone stands in for a stop by another process.
STOPPED_RUNS = {
    "Ctrl-Z": stopped_by_ctrl_z,
    "a TSTP to ./dev alone": stopped_by_a_signal_to_dev_alone(signal.SIGTSTP),
    "a TTIN to ./dev alone": stopped_by_a_signal_to_dev_alone(signal.SIGTTIN),
    "a TTOU to ./dev alone": stopped_by_a_signal_to_dev_alone(signal.SIGTTOU),
}


@pytest.mark.parametrize("stopped", STOPPED_RUNS)
def test_a_continue_to_dev_alone_takes_a_stopped_run_on_to_its_pass(stopped):
    with interactive_shell(tostop=False) as session:
        STOPPED_RUNS[stopped](session)
        eventually(lambda: re.search(r"\[1\]\+ +Stopped +\./dev test net/tls", session.text()), session.text)
        # It stays so while the shell, which has its terminal back, runs what is typed.
        the_shell_answers(session)
        assert the_job_has_stopped(), f"{the_job_of_the_run()}: {list(map(state_of, the_job_of_the_run()))}"
        os.kill(the_runner(), signal.SIGCONT)
        eventually(lambda: not any(state_of(pid) == "T" for pid in the_job_of_the_run()),
                   lambda: f"{the_job_of_the_run()}: {list(map(state_of, the_job_of_the_run()))}")
        eventually(lambda: not the_rest_of_the_run(), lambda: f"left: {the_rest_of_the_run()}", seconds=300)
        ended_as_typed(session, "wait %1", 0)


def test_a_stop_to_dev_alone_that_nothing_could_continue_leaves_the_run_to_its_pass():
    """The kernel drops a stop to a process whose group nothing in its session outside could continue, as where ./dev
    is the first process of a session of its own: as one to the group, one to ./dev alone stops nothing."""
    with a_run(["./dev", "test", "support/tools"], False, PKGDECK_BUILDS="x86_64") as session:
        eventually(lambda: a_test_program_runs("test_support_tools"), session.text, seconds=300)
        session.signal_first(signal.SIGTSTP)
        session.process.wait(300)
        assert session.process.returncode == 0, session.all_printed()
        assert "100% tests passed" in session.all_printed()

def the_rest_of_the_run():
    """What runs of the run but the shell of the session."""
    return {pid: words for pid, (words, _) in processes_of_run().items() if not words.startswith("bash --norc")}


# A command line of the shell in which a run reaches Ctrl-C, and the number of runs that it starts: the rest of the
# job ends by the interrupt too.
CTRL_C_IN = {
    "a script that runs it twice": ("bash -c './dev test net/tls; ./dev test net/tls'", 130),
    "a pipe to tee": ("./dev test net/tls 2>&1 | tee /dev/null", 130),
}


@pytest.mark.parametrize("line", CTRL_C_IN)
def test_ctrl_c_ends_the_whole_job_that_the_run_is_part_of(line):
    command, status = CTRL_C_IN[line]
    with interactive_shell() as session:
        session.type(f"{command}\n")
        eventually(lambda: a_server_runs("gnutls-serv"), session.text, seconds=300)
        session.ctrl_c()
        ended_as_typed(session, "", status)
        assert session.text().count("== Unit tests: x86_64") == 1, session.text()
        eventually(lambda: not the_rest_of_the_run(), lambda: f"left: {the_rest_of_the_run()}", seconds=5)


def a_test_program_runs(name):
    return any(program.endswith(f"/{name}") for program in programs_of_run())


# A stage whose tests would take far longer than the wait for their end, and what shows that they run. A shell ignores a
# quit itself, which the programs that it starts do not.
LONG_STAGES = {
    "the unit tests": ("./dev test 'picture/jpeg|picture/formats'", lambda: a_test_program_runs("test_picture_jpeg")),
    "the end-to-end tests": (f"./dev test e2e -k {LONG_TEST}", a_test_has_started_its_work),
}


@pytest.mark.parametrize("stage", LONG_STAGES)
def test_ctrl_backslash_in_an_interactive_shell_ends_a_long_stage_at_once(stage):
    command, started = LONG_STAGES[stage]
    before = what_the_run_may_leave()
    with interactive_shell() as session:
        session.type(f'{command}; echo "./dev ended: $?"\n')
        eventually(started, session.text, seconds=300)
        session.type("\x1c")
        eventually(lambda: dev_ended(session), session.text, seconds=ENDED_WITHIN_SECONDS)
        assert dev_ended(session)[0] == "./dev ended: 131", session.text()
        nothing_is_left(before, the_rest_of_the_run)


def test_a_run_under_nohup_in_the_foreground_passes_when_its_terminal_closes():
    ended = pathlib.Path("/tmp/nohup-ended")
    with interactive_shell() as session:
        session.type(f"nohup sh -c './dev test net/tls; echo \"./dev ended: $?\" >{ended}' >/tmp/nohup.out 2>&1\n")
        eventually(lambda: a_server_runs("gnutls-serv"), session.text, seconds=300)
        session.close_the_terminal()
        eventually(lambda: not processes_of_run(), lambda: f"left: {processes_of_run()}", seconds=300)
        assert ended.read_text() == "./dev ended: 0\n", pathlib.Path("/tmp/nohup.out").read_text()


def cpu_and_memory(pid):
    """Its processor time in clock ticks, and its resident size in kB."""
    ticks = sum(map(int, pathlib.Path(f"/proc/{pid}/stat").read_text().rpartition(")")[2].split()[11:13]))
    size = re.search(r"VmRSS:\s+(\d+)", pathlib.Path(f"/proc/{pid}/status").read_text())[1]
    return ticks, int(size)


# What another process stops and then continues, as a debugger or a process monitor does.
STOPPED_FROM_OUTSIDE = {"ctest": "ctest", "the stage's guard": "stage"}
# Far above what a wait takes, far below what a wait that turns takes.
TICKS_WHILE_STOPPED = 50
SECONDS_STOPPED = 5


@pytest.mark.parametrize("stopped", STOPPED_FROM_OUTSIDE)
def test_a_stop_and_a_continue_from_another_process_leave_the_run_to_its_pass(stopped):
    with interactive_shell() as session:
        session.type('./dev test net/tls; echo "./dev ended: $?"\n')
        eventually(lambda: a_server_runs("gnutls-serv"), session.text, seconds=300)
        job = the_job_of_the_run()
        dev = next(pid for pid, kind in job.items() if kind == "./dev")
        target = min(pid for pid, kind in job.items() if kind == STOPPED_FROM_OUTSIDE[stopped])
        os.kill(target, signal.SIGSTOP)
        ticks, size = cpu_and_memory(dev)
        time.sleep(SECONDS_STOPPED)
        later_ticks, later_size = cpu_and_memory(dev)
        os.kill(target, signal.SIGCONT)
        assert later_ticks - ticks < TICKS_WHILE_STOPPED and later_size <= size + 1024, (ticks, later_ticks, size,
                                                                                        later_size)
        eventually(lambda: dev_ended(session), session.text, seconds=300)
        assert dev_ended(session)[0] == "./dev ended: 0", session.text()


def test_ctrl_z_stops_the_sandboxed_end_to_end_tests_too():
    inner = f"{sys.executable} -m pytest -q --no-header"
    with interactive_shell() as session:
        session.type(f"./dev test e2e -k {SHORT_TEST}\n")
        eventually(a_test_has_started_its_work, session.text, seconds=300)
        session.type("\x1a")

        def the_tests_have_stopped():
            run = processes_of_run()
            tests = [pid for pid, (words, _) in run.items() if words.startswith(inner)]
            return tests and all(is_held(pid, run) for pid in tests)

        eventually(the_tests_have_stopped, lambda: f"{processes_of_run()}")
        passes_to_its_end(session, "fg")


def the_first_with(words):
    return min(pid for pid, (each, _) in processes_of_run().items() if each.startswith(words))


def the_stage_s_guard():
    """./dev's child, which starts the stage and guards it."""
    runner = the_runner()
    return next(pid for pid, (words, parent) in processes_of_run().items() if RUNNER in words and parent == runner)


# A part of the run that a KILL ends alone: the command, what the run has started when it comes, the process, and
# whether ./dev returns only once the rest has ended, with the status of a KILL to a part. A KILL to ./dev ends it at
# once, and the rest a moment later, long before the tests would have ended.
ENDED_ALONE = {
    "ctest, while a display runs": (["./dev", "test", "x11|controls"], lambda: a_server_runs("Xvfb"),
                                    lambda: the_first_with("ctest "), True),
    "the end-to-end runner": (["./dev", "test", "e2e", "-k", LONG_TEST], a_test_has_started_its_work, the_stage, True),
    "the guard of the stage, while a display runs": (["./dev", "test", "x11|controls"], lambda: a_server_runs("Xvfb"),
                                                     the_stage_s_guard, True),
    "./dev, in the unit tests": (["./dev", "test", "picture/jpeg|picture/formats"],
                                 lambda: a_test_program_runs("test_picture_jpeg"), the_runner, False),
    "./dev, in the end-to-end tests": (["./dev", "test", "e2e", "-k", LONG_TEST], a_test_has_started_its_work,
                                       the_runner, False),
}


@pytest.mark.parametrize("part", ENDED_ALONE)
def test_a_kill_to_a_part_of_the_run_ends_the_rest(part):
    command, started, process, dev_waits = ENDED_ALONE[part]
    before = what_the_run_may_leave()
    with a_run(command, terminal=False, PKGDECK_BUILDS="x86_64") as session:
        eventually(started, session.text, seconds=300)
        os.kill(process(), signal.SIGKILL)
        ends_in_time(session)
        status = 128 + signal.SIGKILL if dev_waits else -signal.SIGKILL
        assert session.process.returncode == status, session.text()
        if dev_waits:
            assert not processes_of_run()
        eventually(lambda: not processes_of_run(), lambda: f"left: {processes_of_run()}", seconds=ENDED_WITHIN_SECONDS)
        assert what_the_run_may_leave() == before


def a_tool_runs():
    """Whether a test runs a tool, which reads its input from a folder of the test's."""
    return any(pathlib.Path("/tmp").glob("pkgdeck-test-*/in"))


# What ends a run of the unit tests on a busy machine, while their tests make folders and start tools: the tests, the
# moment when it comes, what ends them and the status of ./dev. What a run then left showed in one run of two or three,
# so each is ended eight times.
ENDED_ON_A_BUSY_MACHINE = {
    "a hang-up of its process group, while a display runs":
        ("x11|controls", lambda: a_server_runs("Xvfb") and a_tool_runs(),
         lambda session: session.signal_group(signal.SIGHUP), -signal.SIGHUP),
    # As a test asks for the port of its TLS server, by a tool a time.
    "a KILL to ctest alone, while a TLS server starts":
        ("x11/windows|net/tls", lambda: a_tool_runs() and (a_server_runs("gnutls-serv") or a_server_runs("openssl")),
         lambda session: os.kill(the_first_with("ctest "), signal.SIGKILL), 128 + signal.SIGKILL),
}
ENDINGS_ON_A_BUSY_MACHINE = 8
# A moment may be short, and a look at what runs slow on a busy machine: a run may pass its tests before a look has
# seen it. Such a run is not one of the eight, and it must pass and leave nothing all the same.
RUNS_ON_A_BUSY_MACHINE = 3 * ENDINGS_ON_A_BUSY_MACHINE


def ended_at_the_moment(session, moment, end):
    """Ends the run once the moment has come, and says whether it came before the run had ended of itself."""
    eventually(lambda: session.process.poll() is not None or moment(), session.text, seconds=300)
    if session.process.poll() is not None:
        return False
    end(session)
    return True


@pytest.mark.parametrize("ending", ENDED_ON_A_BUSY_MACHINE)
def test_an_ended_run_on_a_busy_machine_leaves_nothing_in_tmp(ending):
    tests, moment, end, status = ENDED_ON_A_BUSY_MACHINE[ending]
    ended = 0
    with beside_busy_processes():
        for attempt in range(RUNS_ON_A_BUSY_MACHINE):
            before = what_the_run_may_leave()
            with a_run(["./dev", "test", tests], False, PKGDECK_BUILDS="x86_64") as session:
                at_the_moment = ended_at_the_moment(session, moment, end)
                ends_in_time(session)
                assert session.process.returncode == (status if at_the_moment else 0), session.text()
                ended += at_the_moment
                assert not processes_of_run(), attempt
                assert what_the_run_may_leave() == before, attempt
            if ended == ENDINGS_ON_A_BUSY_MACHINE:
                break
    assert ended == ENDINGS_ON_A_BUSY_MACHINE, f"the moment came in {ended} runs of {RUNS_ON_A_BUSY_MACHINE}"


def test_the_sudo_ticket_keeper_ends_with_dev_killed():
    """As an ordinary user whose sudo asks for a password: the user types it, and ./dev keeps the ticket fresh while the
    run goes on, its build here waiting for ever. sudo keeps its tickets in /run, which the sandbox shares."""
    password = "a password of the test"
    run("useradd", "--non-unique", "--uid", str(TESTER_ID), "--groups", "sudo", "--no-create-home",
        "--home-dir", TESTER_HOME, "--shell", "/bin/sh", "pkgdeck-tester", check=True)
    run("chpasswd", input=f"pkgdeck-tester:{password}\n", check=True)
    pathlib.Path("/run/sudo").mkdir(mode=0o711, exist_ok=True)
    run("mount", "-n", "-t", "tmpfs", "-o", "mode=711", "sudo-tickets", "/run/sudo", check=True)
    checkout = TESTER_HOME / "checkout"
    checkout.mkdir(parents=True)
    for path in "dev", "packages.txt", "tools":
        (shutil.copytree if (PROJECT / path).is_dir() else shutil.copy)(PROJECT / path, checkout / path)
    fakes = TESTER_HOME / "programs"
    fakes.mkdir()
    (fakes / "cmake").write_text("#!/bin/sh\nexec sleep 600\n")
    (fakes / "cmake").chmod(0o755)
    for path in TESTER_HOME, *TESTER_HOME.rglob("*"):
        shutil.chown(path, TESTER_ID, TESTER_ID)
    launcher = ["setpriv", f"--reuid={TESTER_ID}", f"--regid={TESTER_ID}", "--init-groups", "env",
                f"HOME={TESTER_HOME}", f"PATH={fakes}:{os.environ['PATH']}"]
    with a_run(["./dev", "test", "e2e"], True, checkout, launcher) as session:
        eventually(lambda: "password for pkgdeck-tester" in session.text(), session.text)
        session.type(f"{password}\n")
        eventually(lambda: "== End-to-end tests" in session.text(), session.text)
        os.kill(session.process.pid, signal.SIGKILL)

        def keepers():
            return {pid: words for pid, (words, _) in processes_of_run().items()
                    if "sudo -n -v" in words or "keep_the_sudo_ticket" in words or RUNNER in words
                    or words.startswith("sleep 60")}

        eventually(lambda: not keepers(), lambda: f"left: {keepers()}", seconds=2)


def a_checkout_whose_cmake_runs(script):
    """A copy of what ./dev runs from, without builds, whose cmake, which a build starts first, is the shell script,
    and the launcher that puts it first on PATH. What cmake prints goes nowhere but its errors."""
    checkout = pathlib.Path("/tmp/fake-cmake")
    checkout.mkdir()
    for path in "dev", "packages.txt", "tools", "tests/support":
        (shutil.copytree if (PROJECT / path).is_dir() else shutil.copy)(PROJECT / path, checkout / path)
    fakes = checkout / "programs"
    fakes.mkdir()
    (fakes / "cmake").write_text(f"#!/bin/bash\n{script}\n")
    (fakes / "cmake").chmod(0o755)
    return checkout, ["env", f"PATH={fakes}:{os.environ['PATH']}"]


IGNORING_DISPLAY = "the display runs a command that ignores the signals that end a run"


def test_a_display_s_work_folder_goes_when_the_end_of_its_run_takes_long():
    """A display whose command ignores the signals that end a run, as a test's tool may, outlives the stage that started
    it, and its script waits for the command: the run's end kills both once its grace is over, and the keeper of the
    display's work folder, which waits for the script, removes the folder then. Here the build starts the display."""
    checkout, launcher = a_checkout_whose_cmake_runs(f"tests/support/with-display sh -c \"trap '' HUP INT TERM QUIT; "
                                                     f"echo {IGNORING_DISPLAY} >&2; exec sleep 600\" &\nexec sleep 600")
    before = what_the_run_may_leave()
    with a_run(["./dev", "test", "e2e"], False, checkout, launcher) as session:
        eventually(lambda: IGNORING_DISPLAY in session.text(), session.text)
        session.signal_group(signal.SIGHUP)
        # Two graces: one for the display's script, one for the keeper.
        session.process.wait(4 * ENDED_WITHIN_SECONDS)
        assert session.process.returncode == -signal.SIGHUP, session.text()
        nothing_is_left(before)


# A stage that cleans up in a trap, in short steps that each start a program, as a build's script may, and says when
# it has finished: a signal to ./dev alone, which ./dev hands on, reaches none of them, as none that comes by the
# terminal to the process group does.
CLEANED_UP = "the clean-up has finished"
CLEANS_UP = (f"trap 'for step in 1 2 3 4 5 6; do sleep 0.05 || exit 9; done; echo {CLEANED_UP} >&2; exit 130' INT TERM\n"
             "echo cmake waits >&2\nsleep 600 & wait")
TRAP_ENDINGS = {
    "an interrupt to ./dev alone": (False, lambda session: session.signal_first(signal.SIGINT), signal.SIGINT),
    "a TERM to ./dev alone": (False, lambda session: session.signal_first(signal.SIGTERM), signal.SIGTERM),
    "Ctrl-C at a terminal": (True, Session.ctrl_c, signal.SIGINT),
}
# A step that the signal reached showed in one try of three or four.
TRIES_OF_A_CLEAN_UP = 10


@pytest.mark.parametrize("ending", TRAP_ENDINGS)
def test_a_signal_reaches_no_step_of_a_clean_up_that_it_started(ending):
    terminal, end, number = TRAP_ENDINGS[ending]
    checkout, launcher = a_checkout_whose_cmake_runs(CLEANS_UP)
    with beside_busy_processes():
        for attempt in range(TRIES_OF_A_CLEAN_UP):
            with a_run(["./dev", "build"], terminal, checkout, launcher) as session:
                eventually(lambda: "cmake waits" in session.text(), session.text)
                end(session)
                ends_in_time(session)
                assert session.process.returncode == -number, f"{attempt}:\n{session.all_printed()}"
                assert CLEANED_UP in session.all_printed(), f"{attempt}:\n{session.text()}"


def test_a_signal_while_dev_ends_what_its_stages_left_ends_dev_by_it():
    """A stage's guard killed, ./dev itself asks what the stage runs to end, which here takes until the test lets it:
    a TERM to ./dev meanwhile, the last that ./dev waits for, ends it by that TERM."""
    gate = pathlib.Path("/tmp/gate")
    os.mkfifo(gate)
    checkout, launcher = a_checkout_whose_cmake_runs(f"trap 'echo cmake ends >&2; read line <{gate}; exit 0' TERM\n"
                                                     "echo cmake waits >&2\nsleep 600 & wait")
    with a_run(["./dev", "build"], False, checkout, launcher) as session:
        eventually(lambda: "cmake waits" in session.text(), session.text)
        os.kill(the_stage_s_guard(), signal.SIGKILL)
        eventually(lambda: "cmake ends" in session.text(), session.text)
        session.signal_first(signal.SIGTERM)
        gate.write_text("go\n")
        ends_in_time(session)
        assert session.process.returncode == -signal.SIGTERM, session.all_printed()


# A build's script that starts many programs, and a subshell that goes on starting them, and then waits for a gate in
# a trap: a request to end that reaches it ends the subshell, and each program that runs when it comes.
STARTED_MANY = "sleep 600"
STARTS_MANY = (f"for i in $(seq 300); do {STARTED_MANY} & done\n(while :; do {STARTED_MANY} & sleep 0.01; done) &\n"
               "trap 'echo cmake ends >&2; read line <{gate}; exit 0' TERM\necho cmake waits >&2\nsleep 600 & wait")
# Where ./dev runs: the words before it.
WHERE_DEV_RUNS = {
    "in the caller's pid namespace": [],
    # Its process group lies outside, and has no id there.
    "in a pid namespace of its own": ["unshare", "-pf", "--mount-proc"],
}


def started_many():
    return [pid for pid, (words, _) in processes_of_run().items() if words.strip() == STARTED_MANY]


def as_a_shell_gives(returncode):
    """The number of the signal that ended a process, from its status as Popen gives it or as a shell does."""
    return -returncode if returncode < 0 else returncode - 128


@pytest.mark.parametrize("where", WHERE_DEV_RUNS)
def test_a_term_to_dev_alone_reaches_each_process_of_its_group_that_runs_then(where):
    gate = pathlib.Path("/tmp/gate")
    os.mkfifo(gate)
    checkout, launcher = a_checkout_whose_cmake_runs(STARTS_MANY.replace("{gate}", str(gate)))
    with a_run([*WHERE_DEV_RUNS[where], "./dev", "build"], False, checkout, launcher) as session:
        eventually(lambda: "cmake waits" in session.text() and len(started_many()) >= 300, session.text)
        os.kill(the_runner(), signal.SIGTERM)
        eventually(lambda: "cmake ends" in session.text(), session.text)
        # The stage runs on until the gate opens: what a signal to the group would have ended ends before.
        eventually(lambda: not started_many(), lambda: f"left: {len(started_many())}", seconds=ENDED_WITHIN_SECONDS)
        gate.write_text("go\n")
        ends_in_time(session)
        assert as_a_shell_gives(session.process.returncode) == signal.SIGTERM, session.all_printed()
        assert "== Build failed" in session.all_printed()


# A program that starts another again and again by vfork, whose child waits a while before it starts it: the parent
# waits for the child in the kernel meanwhile, and stops only once the child has started its program.
VFORKER = r"""
#include <sys/wait.h>
#include <unistd.h>
int main(void)
{
    for (;;) {
        const pid_t child = vfork();
        if (child == 0) {
            usleep(200000);
            execl("/bin/true", "true", (char*)0);
            _exit(127);
        }
        waitpid(child, 0, 0);
    }
}
"""
VFORKER_PATH = pathlib.Path("/tmp/vforker")
REFUSING_CALLS = [sys.executable, PROJECT / "tests/e2e/refusing_calls.py"]
# The calls by which the runner and the tests' tools watch, signal and wait for a process, which a kernel may lack, as
# one older than 5.3 lacks pidfd_open, or a container's filter of system calls refuse, as one refuses kcmp to a process
# without CAP_SYS_PTRACE: one at a time, and all at once, with either error.
WATCHING_CALLS = ["kcmp", "pidfd_open", "pidfd_send_signal", "waitid"]
REFUSALS = [(error, calls) for calls in [*WATCHING_CALLS, ",".join(WATCHING_CALLS)] for error in ("ENOSYS", "EPERM")]
REFUSAL_IDS = [f"{'all' if ',' in calls else calls} refused with {error}" for error, calls in REFUSALS]
# Names the calls, by their numbers on x86-64, that fail with the error: the others succeed, or fail otherwise, as a
# signal through no pidfd does, and a wait for children that are not there.
CALLS_REFUSED = ("import ctypes, errno, os, sys; libc = ctypes.CDLL(None, use_errno=True); "
                 "calls = {'kcmp': (312, os.getpid(), os.getppid(), 1, 0, 0), 'pidfd_open': (434, os.getpid(), 0), "
                 "'pidfd_send_signal': (424, -1, 0, 0, 0), 'waitid': (247, 0, 0, 0, 5, 0)}; "
                 "print(','.join(name for name, words in calls.items() "
                 "if libc.syscall(*words) < 0 and errno.errorcode[ctypes.get_errno()] == sys.argv[1]))")


def refusing(error, calls):
    """The words before a command that run it where the system refuses the calls with the error, once a look has
    shown that it refuses those and no other."""
    before = [*REFUSING_CALLS, error, calls]
    answer = run(*before, sys.executable, "-c", CALLS_REFUSED, error, check=True).stdout
    assert answer == f"{calls}\n", answer
    return before


def where_kcmp_is_refused():
    """The words before ./dev, which run it under a filter that refuses kcmp, as a container's does."""
    return refusing("EPERM", "kcmp"), lambda: None


def a_program_that_vforks():
    source = pathlib.Path("/tmp/vforker.c")
    source.write_text(VFORKER)
    run("gcc", "-O", "-o", VFORKER_PATH, source, check=True)


def vfork_children():
    """The vforker's children that have not started their program yet, and so still have its words."""
    running = processes_of_run()
    return [pid for pid, (words, parent) in running.items()
            if words.strip() == str(VFORKER_PATH) and running.get(parent, ("", 0))[0].strip() == str(VFORKER_PATH)]


def stop_a_vfork_child():
    """Stops a child of the vforker before it has started its program, as a debugger may: its parent waits for good."""
    for _ in range(100):
        child = eventually(vfork_children)[0]
        os.kill(child, signal.SIGSTOP)
        eventually(lambda: state_of(child) in ("T", None))
        if child in vfork_children():
            return
        os.kill(child, signal.SIGCONT)
    pytest.fail("each child had started its program before it stopped")


# Where a process of the stage can't be stopped, or can't be known to be one that may: the words before ./dev, and what
# is done to the stage before the signal comes.
UNSTOPPABLE = {
    "where the system refuses kcmp": where_kcmp_is_refused,
    "where something else stopped a vfork's child": lambda: ([], stop_a_vfork_child),
}


@pytest.mark.parametrize("where", UNSTOPPABLE)
def test_a_term_to_dev_alone_ends_a_stage_that_starts_programs_by_vfork(where):
    a_program_that_vforks()
    before, ready = UNSTOPPABLE[where]()
    checkout, launcher = a_checkout_whose_cmake_runs(f"echo cmake vforks >&2\nexec {VFORKER_PATH}")
    with a_run([*before, *launcher, "./dev", "build"], False, checkout) as session:
        eventually(lambda: "cmake vforks" in session.text() and vfork_children(), session.text)
        ready()
        session.signal_first(signal.SIGTERM)
        ends_in_time(session)
        assert session.process.returncode == -signal.SIGTERM, session.all_printed()
        assert "== Build failed" in session.all_printed()


def the_group_of_the_run():
    """The processes of the run in the process group of ./dev, by id, with their words and their parents' ids."""
    running = processes_of_run()
    group = group_of(the_runner())
    return {pid: each for pid, each in running.items() if group_of(pid) == group}


def the_group_has_stopped(*programs):
    """Whether each process of the group of ./dev is held, and the group has those programs among them."""
    group = the_group_of_the_run()
    words = " ".join(each for each, _ in group.values())
    return all(program in words for program in programs) and all(is_held(pid, group) for pid in group)


def the_group_goes_on():
    return not any(state_of(pid) == "T" for pid in the_group_of_the_run())


def the_states_of_the_group():
    return {pid: (state_of(pid), words) for pid, (words, _) in the_group_of_the_run().items()}


# A build's script that starts many programs in the group and waits, which a signal to the group ends at once.
WAITS_WITH_MANY = f"for i in $(seq 20); do {STARTED_MANY} & done\necho cmake waits >&2\nwait"


def signal_dev_alone(number):
    os.kill(the_runner(), number)


def signal_its_group(number):
    os.killpg(group_of(the_runner()), number)


# How a signal reaches a run: to ./dev alone, which hands it on, or to its process group.
SENT_TO = {"to ./dev alone": signal_dev_alone, "to its group": signal_its_group}
ENDING_SIGNALS = {"an INT": signal.SIGINT, "a TERM": signal.SIGTERM}
# Well below what the grace of the run's end would take.
STAGE_ENDED_WITHIN_SECONDS = 5


@pytest.mark.parametrize("sent", SENT_TO)
@pytest.mark.parametrize("ending", ENDING_SIGNALS)
@pytest.mark.parametrize("error, calls", REFUSALS, ids=REFUSAL_IDS)
def test_where_the_system_refuses_a_call_an_ending_signal_ends_the_stage_at_once(error, calls, ending, sent):
    number = ENDING_SIGNALS[ending]
    checkout, launcher = a_checkout_whose_cmake_runs(WAITS_WITH_MANY)
    with a_run([*refusing(error, calls), *launcher, "./dev", "build"], False, checkout) as session:
        eventually(lambda: "cmake waits" in session.text() and len(started_many()) >= 20, session.text)
        SENT_TO[sent](number)
        try:
            session.process.wait(STAGE_ENDED_WITHIN_SECONDS)
        except subprocess.TimeoutExpired:
            pytest.fail(f"still running: {processes_of_run()}\n{session.text()}")
        assert session.process.returncode == -number, session.all_printed()
        assert "Traceback" not in session.all_printed()
        assert "== Build failed" in session.all_printed()
        eventually(lambda: not processes_of_run(), lambda: f"left: {processes_of_run()}",
                   seconds=STAGE_ENDED_WITHIN_SECONDS)


# As WAITS_WITH_MANY, until a gate opens, and then fails with a status of its own, which the run ends with.
GATE = pathlib.Path("/tmp/gate")
WAITS_FOR_THE_GATE = (f"for i in $(seq 20); do {STARTED_MANY} & done\necho cmake waits >&2\n"
                      f"read line <{GATE}\necho cmake goes on >&2\nexit 7")


@pytest.mark.parametrize("sent", SENT_TO)
@pytest.mark.parametrize("error, calls", REFUSALS, ids=REFUSAL_IDS)
def test_where_the_system_refuses_a_call_a_stop_stops_the_whole_group_and_a_continue_takes_it_on(error, calls, sent):
    os.mkfifo(GATE)
    checkout, launcher = a_checkout_whose_cmake_runs(WAITS_FOR_THE_GATE)
    with interactive_shell(tostop=False, checkout=checkout, launcher=launcher) as session:
        session.type(f"{shlex.join(map(str, refusing(error, calls)))} ./dev build\n")
        eventually(lambda: "cmake waits" in session.text() and len(started_many()) >= 20, session.text)
        SENT_TO[sent](signal.SIGTSTP)
        eventually(lambda: the_group_has_stopped(RUNNER, STARTED_MANY), the_states_of_the_group)
        eventually(lambda: re.search(r"\[1\]\+ +Stopped +", session.text()), session.text)
        the_shell_answers(session)
        assert the_group_has_stopped(RUNNER, STARTED_MANY), the_states_of_the_group()
        SENT_TO[sent](signal.SIGCONT)
        eventually(the_group_goes_on, the_states_of_the_group)
        GATE.write_text("go\n")
        eventually(lambda: "cmake goes on" in session.text(), session.text)
        ended_as_typed(session, "wait %1", 7)
        assert "Traceback" not in session.text()
        eventually(lambda: not the_rest_of_the_run(), lambda: f"left: {the_rest_of_the_run()}",
                   seconds=STAGE_ENDED_WITHIN_SECONDS)


@pytest.mark.parametrize("error, calls", REFUSALS, ids=REFUSAL_IDS)
def test_where_the_system_refuses_a_call_the_tools_tests_pass_through_a_stop_and_a_continue_to_dev_alone(error,
                                                                                                     calls):
    """The tests of the tools that the tests use wait for signs, and for the ends of what they started, by the same
    calls: they pass, and a stop of ./dev alone stops them with it."""
    with interactive_shell(tostop=False) as session:
        session.type(f"{shlex.join(map(str, refusing(error, calls)))} ./dev test support/tools\n")
        eventually(lambda: a_test_program_runs("test_support_tools"), session.text, seconds=300)
        signal_dev_alone(signal.SIGTSTP)
        eventually(lambda: the_group_has_stopped(RUNNER, "ctest ", "/test_support_tools "), the_states_of_the_group)
        eventually(lambda: re.search(r"\[1\]\+ +Stopped +", session.text()), session.text)
        signal_dev_alone(signal.SIGCONT)
        eventually(the_group_goes_on, the_states_of_the_group)
        eventually(lambda: not the_rest_of_the_run(), lambda: f"left: {the_rest_of_the_run()}", seconds=300)
        ended_as_typed(session, "wait %1", 0)
        assert "100% tests passed" in session.text(), session.text()
        assert "Traceback" not in session.text()


# A plan that configures two builds, by a cmake that a quit ends, as it does the real one, from the moment that it says
# it runs: bash ignores a quit of its own, which would otherwise be lost between its line and the sleep.
CONFIGURES = "trap 'exit 131' QUIT\necho cmake runs >&2\nexec sleep 600"
QUIT_SENT = {
    "to its process group": Session.signal_group,
    "to ./dev alone": Session.signal_first,
}


@pytest.mark.parametrize("sent", QUIT_SENT)
def test_a_quit_while_dev_plans_ends_the_run_by_it(sent):
    checkout, launcher = a_checkout_whose_cmake_runs(CONFIGURES)
    with a_run(["./dev", "test", "base"], False, checkout, launcher, PKGDECK_BUILDS="x86_64 asan") as session:
        eventually(lambda: "cmake runs" in session.text(), session.text)
        QUIT_SENT[sent](session, signal.SIGQUIT)
        ends_in_time(session)
        assert session.process.returncode == -signal.SIGQUIT, session.all_printed()
        assert session.text().count("cmake runs") == 1, session.text()
        eventually(lambda: not processes_of_run(), lambda: f"left: {processes_of_run()}", seconds=5)


def builds_by_folder():
    """The build folders that ninja runs in, each with the number of ninjas there. A ninja's own child, between its
    fork and its exec, still has ninja's words, and is no build of its own."""
    running = processes_of_run()
    folders = {}
    for words, parent in running.values():
        if words.startswith("ninja -C ") and running.get(parent, ("", 0))[0] != words:
            folder = words.split()[2]
            folders[folder] = folders.get(folder, 0) + 1
    return folders


def test_a_ninja_s_own_child_counts_for_no_build():
    """As a ninja and its child between a fork and an exec: a shell under ninja's words, and its subshell."""
    folder = pathlib.Path("/tmp/ninja-words")
    (folder / "build").mkdir(parents=True)
    (folder / "build/x86_64").write_text("(sleep 600; :) &\nwait\n")
    with a_run(["bash", "-c", "exec -a ninja bash -C build/x86_64"], False, folder) as shell:
        eventually(lambda: any(words.startswith("sleep ") for words, _ in processes_of_run().values()), shell.text)
        assert builds_by_folder() == {"build/x86_64": 1}, processes_of_run()


def test_two_runs_in_one_checkout_build_in_one_folder_one_at_a_time():
    """ninja takes no lock: two at once in one folder would both write its files. Each run sets the folder up and
    builds the tests' tools that it runs. On a busy machine, a ninja's children are seen between their fork and their
    exec."""
    checkout = a_checkout_to_build()
    with beside_busy_processes():
        runs = [start_run(["./dev", "test", "support/tools"], False, checkout, PKGDECK_BUILDS="x86_64")
                for _ in range(2)]
        try:
            most = 0
            while any(run.process.poll() is None for run in runs):
                most = max([most, *builds_by_folder().values()])
                time.sleep(0.05)
            # As text, which pytest shows whole, where it would cut a list's repr down to its ends.
            assert [run.process.returncode for run in runs] == [0, 0], "\n".join(run.all_printed() for run in runs)
            assert most == 1
        finally:
            end_run()
            for run in runs:
                run.close()
