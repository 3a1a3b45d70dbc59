"""An interrupt, typed at a terminal or sent to the process group without one, ends the end-to-end tests at once,
whoever runs them: root, or an ordinary user whose tests run as root through sudo, out of reach of the user's
signals."""

import contextlib
import fcntl
import os
import pathlib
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
LONG_TESTS = "tests/e2e/test_interrupted_upgrade.py::test_what_runs_after_a_kill_first_finishes_or_undoes_it"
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
    """The checkout that root runs the tests from, and the words before the command."""
    return PROJECT, []


def as_a_user_with_sudo_rights():
    """A checkout of the user's own, closed to others as a umask of 077 makes it. The user is in the group whose rule
    asks for a password, and has a rule that needs none, as on many a build machine; it names the user by number, which
    the machine may already give to another name."""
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
    return checkout, ["setpriv", f"--reuid={TESTER_ID}", f"--regid={TESTER_ID}", "--init-groups", "env",
                      f"HOME={TESTER_HOME}"]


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
        self.reader = threading.Thread(target=self.read)
        self.reader.start()

    def read(self):
        # The output reads as closed once no process has it open.
        with contextlib.suppress(OSError):
            while chunk := os.read(self.output, 65536):
                self.printed.append(chunk)

    def interrupt(self):
        """As Ctrl-C at the terminal does, or an interrupt to the session's process group without one."""
        if self.terminal:
            os.write(self.output, b"\x03")
        else:
            os.killpg(self.process.pid, signal.SIGINT)

    def text(self):
        return b"".join(self.printed).decode(errors="replace")

    def close(self):
        self.process.wait()
        self.reader.join()
        os.close(self.output)


@pytest.mark.parametrize("terminal", [True, False], ids=["at a terminal", "without a terminal"])
@pytest.mark.parametrize("who", [as_root, as_a_user_with_sudo_rights], ids=["root", "a user with sudo rights"])
def test_an_interrupt_ends_the_tests_that_run_and_starts_no_more(who, terminal):
    checkout, launcher = who()
    environment = {name: value for name, value in os.environ.items() if name != "PKGDECK_TEST_SANDBOX"}
    session = Session([*launcher, sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", LONG_TESTS],
                      terminal, cwd=checkout, env={**environment, "PKGDECK_JOBS": "2", MARK_NAME: "1"})
    try:
        eventually(a_test_has_started_its_work, session.text)
        session.interrupt()
        try:
            session.process.wait(ENDED_WITHIN_SECONDS)
        except subprocess.TimeoutExpired:
            pytest.fail(f"still running: {processes_of_run()}")
        assert session.process.returncode != 0 and "KeyboardInterrupt" in session.text(), session.text()
        eventually(lambda: not processes_of_run(), lambda: f"left: {processes_of_run()}", seconds=ENDED_WITHIN_SECONDS)
    finally:
        end_run()
        session.close()
