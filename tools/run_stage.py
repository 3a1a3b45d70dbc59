#!/usr/bin/python3
"""Runs one stage of ./dev, a command, and ends whatever the command leaves running.

    run_stage.py <command> [words]

./dev starts this in its own process group, which is its caller's: the terminal's signals and the shell's job control
reach the command and all that it starts as they reach any program, and this stops and goes on with them. Beyond that:

- It runs as two processes, the runner, which ./dev waits for, and its child the guard, which starts the command. Each
  is the child subreaper of all below it, so that what a process leaves when it ends stays in reach, and each ends all
  below it when the other ends, however it ends, a KILL included.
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
import traceback

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
ENDINGS = {signal.SIGINT, signal.SIGHUP, signal.SIGTERM, signal.SIGQUIT}
# The kernel sends this one when the parent, ./dev or the runner, ends.
PARENT_ENDED = signal.SIGUSR1
WATCHED = ENDINGS | {signal.SIGCHLD, PARENT_ENDED}
GRACE_SECONDS = 10
KILL_ROUNDS = 10
KILL_ROUND_SECONDS = 1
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


class Children:
    """This process's children, those that orphans became among them, and the status of the one it started."""

    def __init__(self, started):
        self.started = started
        self.status = None

    def reap(self):
        """Takes the status of each child that has ended, and says whether none is left: as the subreaper of all below
        it, this process then has no descendant."""
        while True:
            try:
                pid, waited = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return True
            if pid == 0:
                return False
            if pid == self.started:
                self.status = waited

    def wait_until_none_left(self, seconds):
        """Says whether none was left within the seconds."""
        deadline = time.monotonic() + seconds
        while not self.reap():
            if (left := deadline - time.monotonic()) <= 0:
                return False
            signal.sigtimedwait([signal.SIGCHLD], left)
        return True

    def end_the_rest(self):
        """Asks each process below this one to end, a stopped one too, and kills those left ten seconds later. What a
        process started as it was killed is killed in the next round; sudo takes the KILL, and what it runs as root ends
        with it."""
        left = descendants()
        signal_each(left, signal.SIGTERM)
        signal_each(left, signal.SIGCONT)
        if self.wait_until_none_left(GRACE_SECONDS):
            return
        for _ in range(KILL_ROUNDS):
            signal_each(descendants(), signal.SIGKILL)
            if self.wait_until_none_left(KILL_ROUND_SECONDS):
                return

    def exit_status(self):
        """The started child's, as a shell gives it: 128 and the signal's number where a signal ended it, or where it
        had not ended, the parent's end's."""
        if self.status is None:
            return 128 + PARENT_ENDED
        if os.WIFEXITED(self.status):
            return os.WEXITSTATUS(self.status)
        return 128 + os.WTERMSIG(self.status)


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


def take_from_dev(number):
    """./dev's copy of a signal that reached ./dev. Where it reached the group, the group's copy reaches this process
    too, at about the same time."""
    if signal.sigtimedwait([number], SAME_SIGNAL_SECONDS) is None:
        hand_on(number)


def watch_over(parent):
    """Becomes the child subreaper of all below, to end with the parent: whether the parent is still there."""
    prctl(PR_SET_CHILD_SUBREAPER, 1)
    prctl(PR_SET_PDEATHSIG, PARENT_ENDED)
    return os.getppid() == parent


def guard(runner, command):
    """The guard's whole life: starts the command, and once it has ended, or the runner has, ends all below. The
    signals that reach the run reached the command already, or the runner hands them on."""
    if not watch_over(runner):
        return 128 + PARENT_ENDED
    children = Children(start(command))
    while children.status is None and os.getppid() == runner:
        signal.sigwaitinfo(WATCHED)
        children.reap()
    children.end_the_rest()
    return children.exit_status()


def start_guard(command):
    """In a child of this process, which ends with the command's status."""
    runner = os.getpid()
    pid = os.fork()
    if pid == 0:
        try:
            os._exit(guard(runner, command))
        except BaseException:
            traceback.print_exc()
            os._exit(127)
    return pid


def main(command):
    dev = os.getppid()
    signal.pthread_sigmask(signal.SIG_BLOCK, WATCHED)
    if not watch_over(dev):
        return 128 + PARENT_ENDED
    children = Children(start_guard(command))
    ended_by = None
    while children.status is None and os.getppid() == dev:
        info = signal.sigwaitinfo(WATCHED)
        if info.si_signo in ENDINGS and ended_by is None:
            ended_by = info.si_signo
            if info.si_pid == dev:
                take_from_dev(ended_by)
        children.reap()
    children.end_the_rest()
    return children.exit_status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
