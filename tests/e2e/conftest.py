"""Runs each test in a pytest of its own, as root of a fresh sandbox (tests/support/sandbox) with its own display.

A test can therefore use /usr, /etc, /opt, /tmp and HOME as if the machine were its own. To keep a file, such as a
screenshot, write it below the project's build folder.
"""

import os
import pathlib
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import pytest

from harness import PROJECT, SANDBOX_WITH_DISPLAY, Packager

TIME_LIMIT_SECONDS = 600


def run_in_sandbox(item):
    test = f"{item.path}::{item.nodeid.partition('::')[2]}"
    inner = [sys.executable, "-m", "pytest", "-q", "--no-header", "--tb=short", "-p", "no:cacheprovider", test]
    # timeout ends the whole process group, and so the display and whatever the test has started.
    command = ["timeout", "-k", "5", str(TIME_LIMIT_SECONDS), *SANDBOX_WITH_DISPLAY, *inner]
    # The tools that a test calls answer in one language, whatever the shell's, as the test compares what they print.
    environment = {**os.environ, "PYTEST_DISABLE_PLUGIN_AUTOLOAD": "1", "LC_ALL": "C.UTF-8", "LANGUAGE": ""}
    result = subprocess.run(command, cwd=PROJECT, env=environment,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    failure = f"{result.stdout.decode(errors='replace')}exit code {result.returncode}" if result.returncode else None
    return pytest.TestReport(item.nodeid, item.location, {}, "failed" if failure else "passed", failure, "call")


def pytest_runtestloop(session):
    if "PKGDECK_TEST_SANDBOX" in os.environ or session.testsfailed or session.config.option.collectonly:
        return None
    with ThreadPoolExecutor(int(os.environ.get("PKGDECK_JOBS", 4))) as pool:
        for report in pool.map(run_in_sandbox, session.items):
            session.config.hook.pytest_runtest_logreport(report=report)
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
