#!/usr/bin/python3
"""Runs one stage of ./dev, a command, and ends whatever the command leaves running.

    run_stage.py <command> [words]

./dev starts this in its own process group, which is its caller's: the terminal's signals and the shell's job control
reach the command and all that it starts as they reach any program, and this stops and goes on with them. Beyond that:

- It is the child subreaper of all that the command starts, so that what a process leaves when it ends stays in reach.
- A signal that ./dev hands on, as one that reached ./dev alone, reaches each process of the run in the process group
  once, as a signal to the group would have. One that reached the group reached them already, and ./dev's copy then
  changes nothing.
- The command starts with the signals that ./dev was started ignoring ignored (PKGDECK_IGNORED_SIGNALS), and with the
  others as a program finds them.
- Once the command has ended, and when ./dev ends, however it ends, each process of the run left is asked to end, and
  killed ten seconds later. This ends only once none is left, with the command's status: 128 and the signal's number
  where a signal ended it.
"""

import ctypes
import os
import signal
import sys
import time

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
ENDINGS = {signal.SIGINT, signal.SIGHUP, signal.SIGTERM, signal.SIGQUIT}
# The kernel sends this one when ./dev ends.
DEV_ENDED = signal.SIGUSR1
WATCHED = ENDINGS | {signal.SIGCHLD, DEV_ENDED}
GRACE_SECONDS = 10
# A signal to the group reaches this process too, at the same time as ./dev, whose copy may come first.
SAME_SIGNAL_SECONDS = 0.2


def prctl(option, value):
    if ctypes.CDLL(None, use_errno=True).prctl(option, value, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), f"prctl {option}")


def ignored_signals():
    """By number: some have no name, as those that the C library keeps for its threads."""
    return {int(number) for number in os.environ.get("PKGDECK_IGNORED_SIGNALS", "").split()}


def start(command):
    """With nothing blocked, each signal that ./dev ignores ignored, and the others as a program finds them: ./dev
    started this behind itself, which made an interrupt and a quit ignored here, and Python ignores a broken pipe."""
    ignored = ignored_signals()
    return os.posix_spawnp(command[0], command, os.environ, setsigmask=(),
                           setsigdef=(ENDINGS | {signal.SIGPIPE, signal.SIGXFSZ}) - ignored)


def parents():
    """Each process's parent, by id."""
    found = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/stat") as status:
                    fields = status.read().rpartition(")")[2].split()
            except OSError:
                continue
            # A zombie has ended; its parent takes its status.
            if fields[0] != "Z":
                found[int(name)] = int(fields[1])
    return found


def descendants():
    below = {}
    for pid, parent in parents().items():
        below.setdefault(parent, []).append(pid)
    found, todo = [], list(below.get(os.getpid(), []))
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(below.get(pid, []))
    return found


def signal_each(pids, number):
    for pid in pids:
        try:
            os.kill(pid, number)
        except (ProcessLookupError, PermissionError):
            # What runs as root through sudo ends with sudo.
            pass


def reap(stage=None):
    """Takes the status of each child that has ended, those that the command left among them, and gives the stage's
    one where it has ended: a wait status."""
    status = None
    while True:
        try:
            pid, waited = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return status
        if pid == 0:
            return status
        if pid == stage:
            status = waited


def wait_until_none_left(seconds):
    deadline = time.monotonic() + seconds
    while (left := descendants()) and time.monotonic() < deadline:
        reap()
        time.sleep(0.1)
    reap()
    return left


def end_the_rest():
    """Asks each process of the run left to end, a stopped one too, and kills those left ten seconds later."""
    left = descendants()
    signal_each(left, signal.SIGTERM)
    signal_each(left, signal.SIGCONT)
    left = wait_until_none_left(GRACE_SECONDS)
    signal_each(left, signal.SIGKILL)
    # sudo takes the KILL, and what it runs as root ends with it.
    wait_until_none_left(GRACE_SECONDS)


def hand_on(number):
    """To each process of the run in this one's process group, as a signal to the group reaches them."""
    group = os.getpgrp()
    members = []
    for pid in descendants():
        try:
            if os.getpgid(pid) == group:
                members.append(pid)
        except ProcessLookupError:
            pass
    signal_each(members, number)


class Signals:
    """The signals that reach this process, one at a time, with who sent them."""

    def __init__(self, dev):
        self.dev = dev
        self.ended_by = None

    def take(self, info):
        """Says whether ./dev has ended."""
        number = info.si_signo
        if number == DEV_ENDED or os.getppid() != self.dev:
            return True
        if number in ENDINGS and self.ended_by is None:
            self.ended_by = number
            if info.si_pid == self.dev:
                self.take_from_dev(number)
        return False

    def take_from_dev(self, number):
        """./dev's copy of a signal that reached ./dev. Where it reached the group, the group's copy reaches this
        process too, at about the same time."""
        if signal.sigtimedwait([number], SAME_SIGNAL_SECONDS) is None:
            hand_on(number)


def main(command):
    dev = os.getppid()
    signal.pthread_sigmask(signal.SIG_BLOCK, WATCHED)
    prctl(PR_SET_CHILD_SUBREAPER, 1)
    prctl(PR_SET_PDEATHSIG, DEV_ENDED)
    if os.getppid() != dev:
        return 128 + DEV_ENDED
    signals = Signals(dev)
    stage = start(command)
    status = None
    while status is None:
        info = signal.sigtimedwait(WATCHED, 1)
        if info and signals.take(info) or os.getppid() != dev:
            break
        status = reap(stage)
    end_the_rest()
    if status is None:
        return 128 + DEV_ENDED
    return os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
