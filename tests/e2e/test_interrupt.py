"""An interrupt, as a terminal sends it to its foreground process group, ends the end-to-end tests at once."""

import contextlib
import os
import signal
import subprocess
import sys

from desktop import eventually
from harness import PROJECT, run

# Each of these runs for a minute or more, and they are many.
LONG_TESTS = "tests/e2e/test_interrupted_upgrade.py::test_what_runs_after_a_kill_first_finishes_or_undoes_it"
# Far below what the tests that were started would take to the end.
ENDED_WITHIN_SECONDS = 30


def processes_of_session(session):
    """By id, those that have not ended."""
    listed = run("ps", "-e", "-o", "sid=,pid=,stat=,args=").stdout.splitlines()
    return {int(pid): args for sid, pid, state, args in (line.split(maxsplit=3) for line in listed)
            if int(sid) == session and not state.startswith("Z")}


def end_session(session):
    """What an interrupt left running, and what went on starting meanwhile."""
    def has_ended():
        left = processes_of_session(session)
        for pid in left:
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)
        return not left

    eventually(has_ended)


def test_an_interrupt_ends_the_tests_that_run_and_starts_no_more():
    environment = {name: value for name, value in os.environ.items() if name != "PKGDECK_TEST_SANDBOX"}
    tests = subprocess.Popen([sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", LONG_TESTS],
                             cwd=PROJECT, env={**environment, "PKGDECK_JOBS": "2"}, start_new_session=True,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        # Once a test runs in a sandbox of its own, with its display: the words of its pytest come first there alone.
        inner = f"{sys.executable} -m pytest -q --no-header"
        eventually(lambda: any(args.startswith(inner) for args in processes_of_session(tests.pid).values()))
        os.killpg(tests.pid, signal.SIGINT)
        output = tests.communicate(timeout=ENDED_WITHIN_SECONDS)[0].decode(errors="replace")
        assert tests.returncode != 0 and "KeyboardInterrupt" in output, output
        # What timeout kills a few seconds after the interrupt, at the latest.
        eventually(lambda: not processes_of_session(tests.pid), lambda: f"left: {processes_of_session(tests.pid)}",
                   seconds=ENDED_WITHIN_SECONDS)
    finally:
        end_session(tests.pid)
        tests.wait()
