"""An interrupt, a closed terminal or a request to end, reaching the process group at a terminal or without one, ends
the end-to-end tests at once, whoever runs them: root, or an ordinary user whose tests run as root through sudo, out of
reach of the user's signals. The run then ends by that signal."""

import contextlib
import fcntl
import itertools
import os
import pathlib
import select
import shutil
import signal
import subprocess
import sys
import termios
import threading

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
    """By id, those that have not ended: their words and their parent's id."""
    found = {}
    for entry in pathlib.Path("/proc").iterdir():
        with contextlib.suppress(OSError):
            if entry.name.isdigit() and MARK in (entry / "environ").read_bytes().split(b"\0"):
                words = (entry / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
                parent = int((entry / "stat").read_text().rpartition(")")[2].split()[1])
                found[int(entry.name)] = words, parent
    return found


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


def become_the_terminals_session():
    """In the child: its standard input, a pseudo-terminal, becomes the terminal of its new session."""
    os.setsid()
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class Session:
    """Runs a command as the first process of a session, and keeps what it prints. In a terminal, the session's terminal
    is a new pseudo-terminal, as for a shell in a terminal window, and sudo gives what it runs one of its own."""

    def __init__(self, command, terminal, **options):
        self.terminal = terminal
        self.output, side = os.openpty() if terminal else os.pipe()
        start = {"preexec_fn": become_the_terminals_session, "stdin": side} if terminal else \
            {"start_new_session": True, "stdin": subprocess.DEVNULL}
        self.process = subprocess.Popen(command, stdout=side, stderr=side, **start, **options)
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

    def ctrl_c(self):
        os.write(self.output, b"\x03")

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
        return b"".join(self.printed).decode(errors="replace")

    def close(self):
        self.process.wait()
        if not self.closed.is_set():
            self.closed.set()
            self.reader.join()
            os.close(self.output)


# How the run is ended: whether it has a terminal, what ends it, and the signal that reaches it.
ENDINGS = {
    "Ctrl-C at a terminal": (True, Session.ctrl_c, signal.SIGINT),
    "its terminal closed": (True, Session.close_the_terminal, signal.SIGHUP),
    "an interrupt to its process group": (False, lambda session: session.signal_group(signal.SIGINT), signal.SIGINT),
    "a TERM to its process group": (False, lambda session: session.signal_group(signal.SIGTERM), signal.SIGTERM),
    # As a kill of its number alone does: ./dev hands the signal on to the group that it leads.
    "a TERM to its first process alone": (False, lambda session: session.signal_first(signal.SIGTERM), signal.SIGTERM),
}
WHO = {"root": as_root, "a user with sudo rights": as_a_user_with_sudo_rights}
CASES = [*itertools.product(WHO, list(ENDINGS)[:4]), ("root", "a TERM to its first process alone")]


@pytest.mark.parametrize("who, ending", CASES, ids=[f"{who}, {ending}" for who, ending in CASES])
def test_a_signal_ends_the_tests_that_run_starts_no_more_and_ends_the_run(who, ending):
    terminal, end, number = ENDINGS[ending]
    checkout, launcher, command = WHO[who]()
    environment = {name: value for name, value in os.environ.items() if name != "PKGDECK_TEST_SANDBOX"}
    session = Session([*launcher, *command], terminal, cwd=checkout,
                      env={**environment, "PKGDECK_JOBS": "2", MARK_NAME: "1"})
    try:
        eventually(a_test_has_started_its_work, session.text)
        end(session)
        try:
            session.process.wait(ENDED_WITHIN_SECONDS)
        except subprocess.TimeoutExpired:
            pytest.fail(f"still running: {processes_of_run()}")
        assert session.process.returncode == -number, session.text()
        eventually(lambda: not processes_of_run(), lambda: f"left: {processes_of_run()}", seconds=ENDED_WITHIN_SECONDS)
        # What a closed terminal would have shown is lost. Elsewhere pytest says how it ended, and ./dev which stage.
        if not session.closed.is_set():
            said = "KeyboardInterrupt" if number == signal.SIGINT else f"RunEnded: {signal.Signals(number).name}"
            assert said in session.text(), session.text()
            assert command[0] != "./dev" or "== End-to-end tests failed" in session.text(), session.text()
    finally:
        end_run()
        session.close()
