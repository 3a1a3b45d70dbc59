"""An upgrade that fails or is killed at any point reports no false success, and the next run finishes it."""

import collections
import pathlib
import re
import shutil

import pytest

from harness import (MANAGER, PKGDECK, SHARED_SETTINGS, install, mount_empty, packed_version, read_record, read_tree,
                     recorded_files, run)

TOOL = pathlib.Path("/opt/tool")
USER_SETTINGS = pathlib.Path("/tmp/home/.pyx")
OLD = {"same": "s", "a": "old a", "dir/b": "old b", "gone/c": "c", "d": "d"}
NEW = {"same": "s", "a": "new a", "dir/b": "new b" * 30_000, "added/e": "e"}


def start_from(first):
    for folder in TOOL, SHARED_SETTINGS, USER_SETTINGS:
        shutil.rmtree(folder, ignore_errors=True)
    assert install(first) == 0
    MANAGER.write_text("#!/bin/sh\necho 0001000000000000\n")


def assert_upgraded(case):
    assert read_tree(TOOL) == NEW, case
    record = read_record("tool", USER_SETTINGS) or read_record("tool")
    assert record["ver"] == packed_version(2, 0), case
    assert sorted(recorded_files(record)) == sorted(str(TOOL / name) for name in NEW), case
    assert MANAGER.read_bytes() == PKGDECK.read_bytes() or MANAGER.read_text().startswith("#!/bin/sh"), case


@pytest.mark.parametrize("fault", ["error=EIO", "signal=KILL"])
@pytest.mark.parametrize("calls", ["rename", "unlink", "syncfs,fsync", "write"])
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
    trace = run("strace", "-e", "trace=syncfs,rename", second, "silent", check=True).stderr
    assert trace.count("syncfs(") == 1 and trace.index("syncfs(") < trace.index("rename(")


def test_a_full_disk_leaves_the_old_version(packager):
    mount_empty("/opt", "-o", "size=100k")
    start_from(packager.silent(OLD, target=TOOL))
    second = packager.silent(NEW, version="2.0", target=TOOL)
    assert install(second) == 6
    assert read_tree(TOOL) == OLD and read_record("tool")["ver"] == packed_version(1, 0)
    run("mount", "-o", "remount,size=1m", "/opt", check=True)
    assert install(second) == 0
    assert_upgraded("full disk")
