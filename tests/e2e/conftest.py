"""Runs each test in a pytest of its own, as root of a fresh sandbox (tests/support/sandbox) with its own display.

A test can therefore use /usr, /etc, /opt, /tmp and HOME as if the machine were its own. To keep a file, such as a
screenshot, write it below the project's build folder.
"""

import atexit
import contextlib
import os
import pathlib
import re
import select
import signal
import subprocess
import sys
import threading
from concurrent.futures import ThreadPoolExecutor

import pytest

from harness import PROJECT, SANDBOX_WITH_DISPLAY, Packager

TIME_LIMIT_SECONDS = 600
# How long a test that was asked to end has before it is killed. A test of the run's own end sets it far beyond what
# it waits for that end, so that a run that waits for a kill, or a test that holds back the request, can't pass.
KILL_SECONDS = float(os.environ.get("PKGDECK_TEST_KILL_SECONDS", 5))


class SandboxRuns:
    """Runs each test in a sandbox of its own, and ends those that run on an interrupt.

    Each runs in the process group of the run, as any program's tools do: the terminal's signals and the shell's job
    control reach it as they reach the runner, and a stop stops it too.
    """

    def __init__(self, ended):
        self.lock = threading.Lock()
        self.running = set()
        self.stopped = False
        self.ended = ended

    def run(self, item):
        test = f"{item.path}::{item.nodeid.partition('::')[2]}"
        inner = [sys.executable, "-m", "pytest", "-q", "--no-header", "--tb=short", "-rs", "-p", "no:cacheprovider",
                 test]
        command = [*SANDBOX_WITH_DISPLAY, *inner]
        # The tools that a test calls answer in one language, whatever the shell's, as the test compares what they
        # print.
        environment = {**os.environ, "PYTEST_DISABLE_PLUGIN_AUTOLOAD": "1", "LC_ALL": "C.UTF-8", "LANGUAGE": ""}
        with self.lock:
            if self.stopped or self.ended():
                return None
            process = subprocess.Popen(command, cwd=PROJECT, env=environment,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            self.running.add(process)
        output, in_time = output_within_the_time_limit(process)
        output = output.decode(errors="replace")
        with self.lock:
            self.running.discard(process)
        if process.returncode:
            end = f"exit code {process.returncode}" if in_time else f"ended at the time limit of {TIME_LIMIT_SECONDS} s"
            return pytest.TestReport(item.nodeid, item.location, {}, "failed",
                                     f"{output}{end}", "call")
        # A test that skipped itself says so, with its reason, rather than passing.
        if skipped := re.search(r"^SKIPPED \[1\] (.+?):(\d+): (.*)$", output, re.MULTILINE):
            return pytest.TestReport(item.nodeid, item.location, {}, "skipped",
                                     (skipped[1], int(skipped[2]), skipped[3]), "call")
        return pytest.TestReport(item.nodeid, item.location, {}, "passed", None, "call")

    def stop(self):
        """Starts no more tests, asks those that run to end, with their sandboxes, and kills those left a few seconds
        later. What runs as root through sudo ends with its sandbox once sudo has ended: sudo hands on no signal from
        the process group that it runs in."""
        with self.lock:
            self.stopped = True
        self.signal_each(signal.SIGTERM)
        # The run waits for the tests that run, and not for this once they have ended.
        killer = threading.Timer(KILL_SECONDS, self.signal_each, [signal.SIGKILL])
        killer.daemon = True
        killer.start()

    def signal_each(self, number):
        with self.lock:
            for process in self.running:
                with contextlib.suppress(ProcessLookupError):
                    process.send_signal(number)


def output_within_the_time_limit(process):
    """What the test printed, and whether it ended within the time limit. Past the limit, it is asked to end, and so is
    its sandbox with all that it started, and killed a few seconds later. A program between the runner and the sandbox
    would catch the signals that the run ignores, and take the run's process group's signals for its own."""
    for ending in process.terminate, process.kill, None:
        try:
            timeout = TIME_LIMIT_SECONDS if ending == process.terminate else KILL_SECONDS
            return process.communicate(timeout=timeout)[0], ending == process.terminate
        except subprocess.TimeoutExpired:
            ending()
    return process.communicate()[0], False


class RunEnded(KeyboardInterrupt):
    """A hang-up, a request to end or a quit, which ends the run as an interrupt does."""


class EndingSignals:
    """While the tests run, an interrupt, a hang-up, a request to end or a quit stops them. The first of these raises in
    the main thread, which then ends those that run; any after it, as when a signal reaches both the run and its
    process group, change nothing. Once pytest has said all that it says, it ends by that signal, as its caller
    expects of a program that a signal ended. A signal that the run was started ignoring, as under nohup or in a
    script's background job, stays ignored."""

    NUMBERS = (signal.SIGINT, signal.SIGHUP, signal.SIGTERM, signal.SIGQUIT)

    def __init__(self):
        self.before = {number: signal.getsignal(number) for number in self.NUMBERS}
        # Python writes each signal that it takes here at once, from whichever thread takes it, while the main thread
        # may be in a wait for a while: a thread that would start a test sees it meanwhile.
        self.taken_signals, written = os.pipe()
        os.set_blocking(written, False)
        self.wakeup_before = signal.set_wakeup_fd(written, warn_on_full_buffer=False)
        for number in self.taken():
            signal.signal(number, self.end_the_run)

    def have_come(self):
        return bool(select.select([self.taken_signals], [], [], 0)[0])

    def taken(self):
        return [number for number in self.NUMBERS if self.before[number] != signal.SIG_IGN]

    def end_the_run(self, number, frame):
        for each in self.taken():
            signal.signal(each, signal.SIG_IGN)
        atexit.register(end_by_signal, number)
        if number == signal.SIGINT:
            raise KeyboardInterrupt
        raise RunEnded(signal.Signals(number).name)

    def restore(self):
        for number, handler in self.before.items():
            signal.signal(number, handler)
        signal.set_wakeup_fd(self.wakeup_before)


def end_by_signal(number):
    # Where a hang-up has closed the terminal, what is left to say can't be said.
    for stream in sys.stdout, sys.stderr:
        with contextlib.suppress(OSError, ValueError):
            stream.flush()
    signal.signal(number, signal.SIG_DFL)
    os.kill(os.getpid(), number)


def result_of(future):
    """The test's report, once it has run. The kernel gives a signal to the run to any of its threads, but only the main
    thread handles it, and only once it wakes: so it waits a tenth of a second at a time, and a signal that a thread
    that runs a test took ends the run at once all the same."""
    while True:
        with contextlib.suppress(TimeoutError):
            return future.result(timeout=0.1)


def pytest_runtestloop(session):
    if "PKGDECK_TEST_SANDBOX" in os.environ or session.testsfailed or session.config.option.collectonly:
        return None
    ending = EndingSignals()
    runs = SandboxRuns(ending.have_come)
    with ThreadPoolExecutor(int(os.environ.get("PKGDECK_JOBS", 4))) as pool:
        try:
            futures = [pool.submit(runs.run, item) for item in session.items]
            for future in futures:
                # None for a test that a signal kept from its start, which the main thread is about to take.
                if (report := result_of(future)) is not None:
                    session.config.hook.pytest_runtest_logreport(report=report)
        except BaseException:
            runs.stop()
            pool.shutdown(cancel_futures=True)
            raise
    ending.restore()
    return True


@pytest.fixture
def packager():
    """Works in a folder that every user can read."""
    return Packager(pathlib.Path("/tmp/packager"))


@pytest.fixture
def fake_programs(monkeypatch):
    """fake_programs(name="shell script", ...) puts those programs first on PATH."""
    folder = pathlib.Path("/tmp/fake-programs")
    folder.mkdir()
    monkeypatch.setenv("PATH", f"{folder}:{os.environ['PATH']}")

    def add(**scripts):
        for name, script in scripts.items():
            (folder / name).write_text(f"#!/bin/sh\n{script}\n")
            (folder / name).chmod(0o755)

    return add
