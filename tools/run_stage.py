#!/usr/bin/python3
"""Runs a command of ./dev: plans it by a run of ./dev, then runs each stage of the plan, and ends whatever a stage
leaves running.

    run_stage.py <shell> ./dev [words]

./dev execs this with the signals that end a run blocked, so that the process that its caller started and waits for
holds them from its first instruction to its last, and no signal that reaches the run is lost between two processes.
It stays in its caller's process group: the terminal's signals and the shell's job control reach each stage and all
that it starts as they reach any program, and this stops and goes on with them. Beyond that:

- The plan is a run of ./dev with PKGDECK_PLAN naming a file descriptor, to which ./dev writes, NUL after each, the
  script that each stage's shell runs, the function of a keeper that runs beside the stages or nothing, and the name
  and function of each stage. A stage's shell runs the script with the function and the words of the command after its
  verb. A keeper ends with the runner, however the runner ends, a KILL included.
- Each stage runs below a guard, a child of the runner, which starts it. The runner and each guard are the child
  subreapers of all below them, so that what a process leaves when it ends stays in reach, and each ends all below it
  when the other ends, however it ends.
- The first signal that ends a run, an interrupt, a hang-up, a request to end or a quit, ends the stage and the run,
  whenever it comes and from whichever sender, until the runner's last instruction: one that reached the runner alone
  reaches each process of the stage in the process group at one moment once, as a signal to the group would have, and
  none that starts after, in a pid namespace whose process group lies outside it too. No later stage runs, and the
  runner ends by that signal, once it has named the stage that the signal ended and those that did not run. A signal
  that ./dev was started ignoring (PKGDECK_IGNORED_SIGNALS) stays ignored, here and in all that the stages start; the
  others start there as a program finds them, and a child's end at its default.
- A stop that a terminal sends, at its keyboard or for a read or a write from behind the foreground, and a continue,
  reach the stage by the same road when they reached the runner alone, while a stage runs: the stage stops, then its
  guard, and only then the runner, so that its shell takes the run for stopped once all of it is. A continue that
  reached the runner alone finds the guard stopped, and the stage goes on with it. A stop that the kernel would drop
  from the group, as from one that nothing could continue, stops nothing.
- Once a stage's command has ended, and when the runner ends, however it ends, each process below the guard is asked
  to end, and killed ten seconds later, those that ignore the request last. A stage ends only once none is left, with
  the command's status: 128 and the signal's number where a signal ended it. When a stage fails, the runner names it
  and those that did not run, and ends with its status.
"""

import contextlib
import ctypes
import fcntl
import os
import resource
import signal
import sys
import time
import traceback

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
ENDINGS = {signal.SIGINT, signal.SIGHUP, signal.SIGTERM, signal.SIGQUIT}
# Those that a terminal sends to stop a job: a stop at its keyboard, and a read or a write from behind the foreground.
STOPS = {signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU}
# The kernel sends this one to a guard when the runner ends.
PARENT_ENDED = signal.SIGUSR1
# The runner asks a guard to hand a signal on by this one and the signal's number: a guard that has the signal itself
# took it from the group, which reached the command too.
HAND_ON_BASE = signal.SIGRTMIN
HAND_ON = {HAND_ON_BASE + number for number in ENDINGS | STOPS | {signal.SIGCONT}}
# A guard takes each of these as it comes, its command's end and its runner's among them, also while it hands a signal
# on.
# The kernel tells a guard by this one that its command's shell has closed the pipe to it (LostQuit).
SHELL_READY = signal.SIGIO
GUARD_WAITS_FOR = {signal.SIGCHLD, PARENT_ENDED, SHELL_READY} | HAND_ON
# Given back their defaults in what the stages start: Python ignores a broken pipe and too large a file.
DEFAULTED = ENDINGS | {signal.SIGPIPE, signal.SIGXFSZ, signal.SIGCHLD}
# Where the runner's plan, and each stage's script, is open in what it starts.
PLAN_DESCRIPTOR = 3
# Which each stage's shell closes once it has set its traps.
READY_DESCRIPTOR = 4
GRACE_SECONDS = 10
KILL_ROUNDS = 10
KILL_ROUND_SECONDS = 1
# Between two looks of a hand-on, which wait for the stops to take hold: the processes that take them need the time.
LOOK_SECONDS = 0.001
# After which a hand-on that has not settled hands the signal on to what it found: a parent that waits in the kernel for
# a child that something else stopped never stops, and late is better than never.
SETTLE_SECONDS = 2
# As a shell gives them: of a command that a signal ended, this and the signal's number; of one that could not run.
BY_SIGNAL = 128
NOT_RUN = 127


LIBC = ctypes.CDLL(None, use_errno=True)


def prctl(option, value):
    if LIBC.prctl(option, value, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), f"prctl {option}")


def learn_the_ignored_signals():
    """./dev passes the kernel's mask of those that it was started ignoring, and the run's programs read them by number.
    A child's end is no such signal: a program that ignores it loses its children's statuses, which no tool of the run
    can do without."""
    mask = int(os.environ.pop("PKGDECK_CALLER_IGNORES", "0"), 16)
    numbers = [number for number in range(1, signal.NSIG) if mask >> (number - 1) & 1 and number != signal.SIGCHLD]
    os.environ["PKGDECK_IGNORED_SIGNALS"] = " ".join(map(str, numbers))


def ignored_signals():
    """By number: some have no name, as those that the C library keeps for its threads."""
    return {int(number) for number in os.environ.get("PKGDECK_IGNORED_SIGNALS", "").split()}


def taken_endings():
    return ENDINGS - ignored_signals()


def taken_stops():
    return STOPS - ignored_signals()


def say(text):
    """Where a hang-up has closed the terminal, what is left to say can't be said. A write from behind the foreground
    under stty tostop stops the run as it stops any program's, which a write with the stop held would not."""
    writes_stop = {signal.SIGTTOU} & taken_stops()
    signal.pthread_sigmask(signal.SIG_UNBLOCK, writes_stop)
    with contextlib.suppress(OSError):
        os.write(2, f"{text}\n".encode())
    signal.pthread_sigmask(signal.SIG_BLOCK, writes_stop)


# Of the kernel's flags of a process: it has not started a program since it was forked.
PF_FORKNOEXEC = 0x40


class Entry:
    """A process as /proc shows it: its parent's id, its process group's and its start, in clock ticks after the
    machine's, and whether it has started a program since it was forked. A group that lies outside this process's pid
    namespace reads as 0 for each of its members, and no group that was made inside reads so: the ids of two groups
    compare as the groups do."""

    def __init__(self, parent, group, start, flags):
        self.parent = parent
        self.group = group
        self.start = start
        self.forked_without_exec = flags & PF_FORKNOEXEC != 0


def entry_of(pid):
    """None once the process has ended: a zombie has, and its parent takes its status."""
    try:
        with open(f"/proc/{pid}/stat") as status:
            fields = status.read().rpartition(")")[2].split()
    except OSError:
        return None
    if fields[0] in ("Z", "X"):
        return None
    return Entry(int(fields[1]), int(fields[2]), int(fields[19]), int(fields[6]))


def processes():
    """Each process that has not ended, by id."""
    found = {}
    for name in os.listdir("/proc"):
        if name.isdigit() and (entry := entry_of(name)) is not None:
            found[int(name)] = entry
    return found


def descendants_and_their_entries():
    """Each process below this one, by id, a parent before its children."""
    table = processes()
    below = {}
    for pid, entry in table.items():
        below.setdefault(entry.parent, []).append(pid)
    found, todo = {}, [os.getpid()]
    while todo:
        parent = todo.pop()
        for pid in below.get(parent, []):
            found[pid] = table[pid]
            todo.append(pid)
    return found


def descendants():
    return list(descendants_and_their_entries())


def signals_in(pid, field):
    """The signals of a mask that /proc shows of the process, by number: "SigIgn", those that it ignores, "SigCgt",
    those that it catches, "SigBlk", those that the thread holds back, or "ShdPnd", those sent to the process as a whole
    that it has not taken. The process may be a thread too, as "pid/task/thread"."""
    with open(f"/proc/{pid}/status") as status:
        mask = int(next(line for line in status if line.startswith(f"{field}:")).split()[1], 16)
    return {number for number in range(1, signal.NSIG) if mask >> (number - 1) & 1}


def taking_a_term():
    """The processes below this one that do not ignore a request to end."""
    found = []
    for pid in descendants():
        with contextlib.suppress(OSError, StopIteration):
            if signal.SIGTERM not in signals_in(pid, "SigIgn"):
                found.append(pid)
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
        """Asks each process below this one to end, a stopped one too, and kills those left ten seconds later: first
        those that took the request, and once none of them is left, those that ignore it, as the keepers of a display's
        work folder and of a test's temporary folders do, which remove them once what they watch has ended, and are
        given the same time for it. sudo takes the KILL, and what it runs as root ends with it."""
        left = descendants()
        signal_each(left, signal.SIGTERM)
        signal_each(left, signal.SIGCONT)
        if self.wait_until_none_left(GRACE_SECONDS):
            return
        if self.kill_in_rounds(taking_a_term) or self.wait_until_none_left(GRACE_SECONDS):
            return
        self.kill_in_rounds(descendants)

    def kill_in_rounds(self, chosen):
        """Kills the processes that the function names until it names none, as what a process started as it was killed
        is killed in the next round: whether none is left below this one."""
        for _ in range(KILL_ROUNDS):
            if not (targets := chosen()):
                return False
            signal_each(targets, signal.SIGKILL)
            if self.wait_until_none_left(KILL_ROUND_SECONDS):
                return True
        return False

    def exit_status(self):
        """The started child's, as a shell gives it: 128 and the signal's number where a signal ended it, or where it
        had not ended, the parent's end's."""
        if self.status is None:
            return BY_SIGNAL + PARENT_ENDED
        if os.WIFEXITED(self.status):
            return os.WEXITSTATUS(self.status)
        return BY_SIGNAL + os.WTERMSIG(self.status)


def become(command, environment, descriptors, go=None):
    """In a child: waits for the go, the end of a pipe, where there is one, sets the signals up as the command is to
    find them and runs it. A signal that reached this process before is taken as the mask opens, by its default: the
    command never runs."""
    if go is not None:
        waiting, going = go
        os.close(going)
        os.read(waiting, 1)
        os.close(waiting)
    for number, descriptor in descriptors.items():
        if descriptor == number:
            os.set_inheritable(number, True)
        else:
            os.dup2(descriptor, number)
    ignored = ignored_signals()
    for number in DEFAULTED - ignored:
        signal.signal(number, signal.SIG_DFL)
    signal.pthread_sigmask(signal.SIG_SETMASK, ())
    os.execvpe(command[0], command, environment)


def start(command, environment, descriptors, go=None, parent_ended=None):
    """A child that runs the command; one with a signal for its parent's end gets it from its first instruction."""
    parent = os.getpid()
    pid = os.fork()
    if pid == 0:
        try:
            if parent_ended is not None:
                prctl(PR_SET_PDEATHSIG, parent_ended)
                if os.getppid() != parent:
                    os._exit(BY_SIGNAL + parent_ended)
            become(command, environment, descriptors, go)
        except BaseException:
            traceback.print_exc()
        os._exit(NOT_RUN)
    return pid


# The kernel's comparison of two processes' resources, by its number on the machines that the project builds on.
KCMP = 312 if ctypes.sizeof(ctypes.c_void_p) == 8 else 349
KCMP_VM = 1
# As /proc gives a process's state: stopped, by a signal or under a debugger, ended, and waiting in the kernel where no
# signal but one that ends it takes it out.
STOPPED = {"T", "t"}
ENDED = {"Z", "X"}
WAITING_IN_THE_KERNEL = "D"


def known_to_share_no_memory(pid, other):
    """Whether the kernel says that the two processes do not share their memory, as a child started by vfork does with
    its parent until it has started its program. The kernel gives an order, or -1 where it refuses, as a container's
    filter of system calls may: then they may share it."""
    return LIBC.syscall(KCMP, pid, other, KCMP_VM, 0, 0) > 0


def state_of(pid):
    """A letter, as /proc gives it, or None once the process is gone."""
    try:
        with open(f"/proc/{pid}/stat") as status:
            return status.read().rpartition(")")[2].split()[0]
    except OSError:
        return None


def stops_by_default(pid, number):
    """Whether the stop signal stops the process as it comes: it neither ignores nor catches it, and a thread of it
    does not hold it back."""
    try:
        if number in signals_in(pid, "SigIgn") | signals_in(pid, "SigCgt"):
            return False
        threads = os.listdir(f"/proc/{pid}/task")
    except (OSError, StopIteration):
        return True
    for thread in threads:
        with contextlib.suppress(OSError, StopIteration):
            if number not in signals_in(f"{pid}/task/{thread}", "SigBlk"):
                return True
    return False


def runs(pid):
    """Whether a thread of the process has not stopped: one that has ended has."""
    try:
        threads = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return False
    for thread in threads:
        with contextlib.suppress(OSError), open(f"/proc/{pid}/task/{thread}/stat") as status:
            if status.read().rpartition(")")[2].split()[0] not in STOPPED | ENDED:
                return True
    return False


def traced(pid):
    """Whether a debugger traces the process, which stops only as the debugger lets it: a stop that it has taken for
    its own may stay for good once a continue has come meanwhile."""
    try:
        with open(f"/proc/{pid}/status") as status:
            return next(line for line in status if line.startswith("TracerPid:")).split()[1] != "0"
    except (OSError, StopIteration):
        return False


class Member:
    """A process of the group, held by a pidfd, which names it alone for as long as it is held: a signal can reach no
    other process that got its id once it had ended. Where the system refuses a pidfd, or a signal through one, as a
    kernel that lacks the call does with ENOSYS or a container's filter with EPERM, the process is held by its id and
    its start, which its entry in /proc shows again before each signal that goes by its id: a refusal never reads as
    its end, nor as a process out of reach."""

    def __init__(self, pid, entry, descriptor):
        self.pid = pid
        self.entry = entry
        self.descriptor = descriptor
        self.stopped_here = False
        # What runs as root through sudo is out of reach, and ends with sudo.
        self.in_reach = self.signal(0)

    @staticmethod
    def of(pid, entry):
        """None where the process has ended: the id is still its own where it has the same start."""
        try:
            descriptor = os.pidfd_open(pid)
        except ProcessLookupError:
            return None
        except OSError:
            descriptor = None
        again = entry_of(pid)
        if again is None or again.start != entry.start:
            if descriptor is not None:
                os.close(descriptor)
            return None
        return Member(pid, entry, descriptor)

    def signal(self, number):
        """Whether the signal reached it. kill says EPERM of a process out of reach, where a filter's EPERM for the
        pidfd's call may have been a refusal."""
        if self.descriptor is not None:
            try:
                signal.pidfd_send_signal(self.descriptor, number)
                return True
            except ProcessLookupError:
                return False
            except OSError:
                pass
        return self.signal_by_id(number)

    def signal_by_id(self, number):
        again = entry_of(self.pid)
        if again is None or again.start != self.entry.start:
            return False
        try:
            os.kill(self.pid, number)
            return True
        except (ProcessLookupError, PermissionError):
            return False

    def release(self):
        if self.descriptor is not None:
            os.close(self.descriptor)

    def may_be_stopped(self):
        """Whether it runs and this guard may stop it. Not one that a debugger traces, which stops only as its debugger
        lets it: a stop that it has taken for its own may stay for good once a continue has come meanwhile. Not a child
        started by vfork either, whose parent waits for it in the kernel and would never stop."""
        if not runs(self.pid) or traced(self.pid):
            return False
        return not self.entry.forked_without_exec or known_to_share_no_memory(self.pid, self.entry.parent)

    def stop(self):
        if self.signal(signal.SIGSTOP):
            self.stopped_here = True


class HandedOn:
    """A signal that this guard hands on to the processes below it in its process group, as a signal to the group would
    reach them at one moment: each member then, once, and none that a member starts later.

    It is exact as a stop is. The members are stopped first, look after look, until two looks in turn find the same
    members and none that runs and may be stopped. A stopped process starts nothing, and one that a member was starting
    as the stop came is in the process tree before the member's stop takes hold, and so in the look after the one that
    saw the member stopped. The members are then a set that nothing changes: each gets the signal, and only then are
    those that this guard stopped continued; what they start from then on gets none. No look follows the signal, and no
    process is judged by its id alone: each is held from the look that found it, by a pidfd, or by its id and its start
    where the system refuses pidfds.

    A child started by vfork runs on until it has started its program, and is stopped then. Its parent waits for it in
    the kernel meanwhile, and is stopped only once it has come back, as is any process that waits there: a stop held
    there would keep a signal that ends it from ending it at once, as one to the group does. Only a process that has
    started no program since its fork may be such a child, and it is stopped only where the kernel says that it shares
    no memory with its parent. Where the kernel won't say, as under a container's filter of system calls, it gets the
    signal with the rest, unstopped, as does one that a debugger traces. Those that something else stopped, a shell's
    job control or a debugger, get the signal as a signal to the group would reach them, and stay stopped. Where the
    members have not settled within SETTLE_SECONDS, as where something else stopped a vfork's child, the signal goes to
    those found then: late rather than never.

    A stop is handed on so that it leaves stopped those that it stops as it comes, and the guard after them, as it is in
    the group too; the others go on and take it as they take it. The guard hands one signal on at a time, in the order
    in which they came, and takes one look at a time, between its waits for its command's end and its runner's."""

    def __init__(self, number):
        self.number = number
        self.group = os.getpgrp()
        self.members = {}
        self.last_look = None
        self.deadline = None
        self.finished = False

    def look(self):
        """Stops each member that runs and may be stopped; once the members have settled, or their time is over, hands
        the signal on and is finished."""
        if self.deadline is None:
            self.deadline = time.monotonic() + SETTLE_SECONDS
        found = self.find_members()
        running = [member for member in found if member.may_be_stopped()]
        for member in running:
            if state_of(member.pid) != WAITING_IN_THE_KERNEL:
                member.stop()
        pids = {member.pid for member in found}
        settled = not running and pids == self.last_look
        if not settled and time.monotonic() < self.deadline:
            self.last_look = None if running else pids
            return
        if self.number in STOPS:
            self.hand_a_stop(found)
        else:
            self.hand(found)
        for member in self.members.values():
            member.release()
        self.members = {}
        self.finished = True
        if self.number in STOPS:
            os.kill(os.getpid(), self.number)

    def hand(self, found):
        for member in found:
            member.signal(self.number)
        for member in self.members.values():
            if member.stopped_here:
                member.signal(signal.SIGCONT)

    def hand_a_stop(self, found):
        """A continue would drop a stop that has not been taken yet: one that ignores, catches or holds back the stop
        goes on first."""
        for member in found:
            if member.stopped_here and not stops_by_default(member.pid, self.number):
                member.signal(signal.SIGCONT)
            member.signal(self.number)

    def find_members(self):
        """Each process below in the group that a signal can reach, a parent before its children."""
        found = []
        for pid, entry in descendants_and_their_entries().items():
            if entry.group != self.group:
                continue
            # By its start too: a new process may get the id of one that has ended.
            key = (pid, entry.start)
            if (member := self.members.get(key)) is None:
                if (member := Member.of(pid, entry)) is None:
                    continue
                self.members[key] = member
            member.entry = entry
            if member.in_reach:
                found.append(member)
        return found


def watch_over(parent):
    """Becomes the child subreaper of all below, to end with the parent: whether the parent is still there."""
    prctl(PR_SET_CHILD_SUBREAPER, 1)
    prctl(PR_SET_PDEATHSIG, PARENT_ENDED)
    return os.getppid() == parent


def signals_for_the_command():
    """The ending signals that reached this guard before the command could take them, from the group or handed on:
    those from the group are left pending, the requests to hand one on are taken. A request to hand a stop or a
    continue on waits for the command to be there."""
    endings = signal.sigpending() & taken_endings()
    while (request := signal.sigtimedwait({HAND_ON_BASE + number for number in ENDINGS}, 0)) is not None:
        endings.add(request.si_signo - HAND_ON_BASE)
    return endings


class LostQuit:
    """A quit that reached the stage's shell before it could take one: bash ignores a quit of its own from its first
    instruction until its script has set its trap, and then closes the pipe to the guard that it has from its start.
    The guard gives the shell a quit that came before that again once the shell has closed the pipe, and a hand-on of
    it has finished; the shell takes each later one itself."""

    def __init__(self, pipe):
        self.pipe = pipe
        self.ready = False
        self.owed = False
        fcntl.fcntl(pipe, fcntl.F_SETOWN, os.getpid())
        fcntl.fcntl(pipe, fcntl.F_SETFL, fcntl.fcntl(pipe, fcntl.F_GETFL) | os.O_ASYNC | os.O_NONBLOCK)

    def after_a_wait(self, shell, handed):
        if not self.ready and self.shell_is_ready():
            self.ready = True
            quit_before = signal.SIGQUIT in signal.sigpending() | {each.number for each in handed}
            self.owed = quit_before and signal.SIGQUIT in taken_endings()
        if self.owed and all(each.finished for each in handed):
            signal_each([shell], signal.SIGQUIT)
            self.owed = False

    def shell_is_ready(self):
        """Once no process holds the pipe open: the shell has closed it, or ended."""
        try:
            return os.read(self.pipe, 1) == b""
        except BlockingIOError:
            return False


def guard(runner, command, environment, descriptors):
    """The guard's whole life: starts the command, and once it has ended, or the runner has, ends all below. The command
    waits for the go with every signal held: each that reached the group from this guard's start on reaches the
    command, and so does each that the runner hands on."""
    if not watch_over(runner):
        return BY_SIGNAL + PARENT_ENDED
    waiting, going = os.pipe()
    ready, told = os.pipe()
    lost_quit = LostQuit(ready)
    children = Children(start(command, environment, {**descriptors, READY_DESCRIPTOR: told}, (waiting, going)))
    os.close(waiting)
    os.close(told)
    # This guard stops with its group, and a continue needs no taking.
    signal.pthread_sigmask(signal.SIG_UNBLOCK, STOPS | {signal.SIGCONT})
    # A copy that the command has too merges with it, as the command has not taken it yet.
    for number in signals_for_the_command():
        signal_each([children.started], number)
    os.close(going)
    handed = []
    while children.status is None and os.getppid() == runner:
        if all(each.finished for each in handed):
            info = signal.sigwaitinfo(GUARD_WAITS_FOR)
        else:
            info = signal.sigtimedwait(GUARD_WAITS_FOR, LOOK_SECONDS)
        if info is not None and info.si_signo in HAND_ON:
            handed.append(HandedOn(info.si_signo - HAND_ON_BASE))
        if (first := next((each for each in handed if not each.finished), None)) is not None:
            first.look()
        lost_quit.after_a_wait(children.started, handed)
        children.reap()
    children.end_the_rest()
    return children.exit_status()


def start_guard(command, environment, descriptors):
    """In a child of this process, which ends with the command's status."""
    runner = os.getpid()
    pid = os.fork()
    if pid == 0:
        try:
            os._exit(guard(runner, command, environment, descriptors))
        except BaseException:
            traceback.print_exc()
            os._exit(NOT_RUN)
    return pid


def after_a_signal_to_the_group(guard_pid):
    """Once a signal to the group that reached the runner has reached the guard too. The kernel sends a signal to each
    process of a group in one pass under the lock of the process tree, which setpgid takes to write: once the call has
    returned, a copy that was on its way to the guard has come. The call names the runner's own id for the group, and
    so never a group that the pid namespace can't see, where 0 would name a new one: where the runner leads its group,
    the guard is in it already, and elsewhere the kernel refuses the call, with the lock taken all the same."""
    with contextlib.suppress(OSError):
        os.setpgid(guard_pid, os.getpid())


def reached_the_guard(guard_pid, number):
    """Whether the ending signal or the stop that reached the runner reached the guard too, as a signal to the group
    does. The guard holds the ending signals back, and takes a stop as it comes: the kernel takes a stop from those
    pending and stops the guard at one moment."""
    after_a_signal_to_the_group(guard_pid)
    try:
        pending = number in signals_in(guard_pid, "ShdPnd")
    except (OSError, StopIteration):
        return True
    return pending or (number in STOPS and state_of(guard_pid) in STOPPED)


def a_stop_takes_hold(number):
    """Whether the stop stops a process of this group: the kernel drops one where no process of the session outside
    the group could continue it, as where the group's first process has a session of its own. A child tries it."""
    pid = os.fork()
    if pid == 0:
        signal.signal(number, signal.SIG_DFL)
        signal.pthread_sigmask(signal.SIG_SETMASK, ())
        os.kill(os.getpid(), number)
        os._exit(0)
    _, status = os.waitpid(pid, os.WUNTRACED)
    if os.WIFSTOPPED(status):
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    # One that a signal to the group ended may have been stopped first.
    return not os.WIFEXITED(status)


def stop_by(number):
    """Stops this process by the stop's default, as one that holds it back otherwise: the shell that waits for it sees
    the stop. The kernel drops one that would stop a group that nothing could continue."""
    os.kill(os.getpid(), number)
    signal.pthread_sigmask(signal.SIG_UNBLOCK, {number})
    signal.pthread_sigmask(signal.SIG_BLOCK, {number})


def has_stopped(pid):
    """Whether the child has stopped since it last went on, which the call says once. Where the system refuses the
    call, as a container's filter may, /proc says whether it is stopped now."""
    try:
        return os.waitid(os.P_PID, pid, os.WSTOPPED | os.WNOHANG) is not None
    except ChildProcessError:
        return False
    except OSError:
        return state_of(pid) in STOPPED


class Run:
    """The runner: the stages of one command, the first signal that ended the run, and what it owes once the guard has
    handed a stop on."""

    def __init__(self, shell, dev, words):
        self.shell = shell
        self.dev = dev
        self.words = words
        self.ending = None
        self.guard = None
        self.children = Children(None)
        # Once the guard has stopped: the stop that this runner then stops by, or a continue for the guard to hand on.
        self.owed = None

    def take_the_signals(self):
        """Those that ./dev ignores are ignored, and any that came meanwhile goes; the rest are held, with a continue
        and those that a guard waits for, which it holds from its first instruction as it inherits them. A child's end
        is at its default, whatever the caller left it at."""
        ignored = (ENDINGS | STOPS) & ignored_signals()
        signal.pthread_sigmask(signal.SIG_BLOCK, taken_endings() | taken_stops() | {signal.SIGCONT} | GUARD_WAITS_FOR)
        for number in ignored:
            signal.signal(number, signal.SIG_IGN)
        signal.pthread_sigmask(signal.SIG_UNBLOCK, ignored)
        signal.signal(signal.SIGCHLD, signal.SIG_DFL)
        prctl(PR_SET_CHILD_SUBREAPER, 1)

    def take(self, number):
        if number in ENDINGS:
            self.take_an_ending(number)
        elif number in STOPS:
            self.take_a_stop(number)
        elif number == signal.SIGCONT:
            self.take_a_continue()

    def take_an_ending(self, number):
        """The first ending signal ends the run: where it reached the runner alone, the stage gets it too."""
        if self.ending is not None:
            return
        self.ending = number
        if self.guard is not None and not reached_the_guard(self.guard, number):
            signal_each([self.guard], HAND_ON_BASE + number)

    def take_a_stop(self, number):
        """A stop stops the stage, and then the runner. Where it reached the runner alone, the guard hands it on and
        stops, and only then does the runner: the shell that waits for the runner takes the whole run for stopped once
        it is, and writes its prompt."""
        if self.owed is not None:
            self.owed = number
        elif self.guard is not None and not reached_the_guard(self.guard, number) and a_stop_takes_hold(number):
            signal_each([self.guard], HAND_ON_BASE + number)
            self.owed = number
        else:
            stop_by(number)

    def take_a_continue(self):
        """The kernel has continued the runner. A continue that reached it alone finds the guard stopped, and the guard
        hands it on; where the guard is still handing a stop on, it does once it has stopped."""
        if self.owed is not None:
            self.owed = signal.SIGCONT
        elif self.guard is not None:
            after_a_signal_to_the_group(self.guard)
            if state_of(self.guard) in STOPPED:
                self.hand_a_continue_on()

    def hand_a_continue_on(self):
        """The request before the continue, which the guard takes as it goes on."""
        signal_each([self.guard], HAND_ON_BASE + signal.SIGCONT)
        signal_each([self.guard], signal.SIGCONT)

    def pay_what_is_owed(self):
        """Once the guard that hands a stop on has stopped, or ended."""
        if self.owed is None:
            return
        guard_is_there = self.children.status is None
        if guard_is_there and not has_stopped(self.guard):
            return
        owed, self.owed = self.owed, None
        if owed in STOPS:
            stop_by(owed)
        elif guard_is_there:
            self.hand_a_continue_on()

    def take_those_pending(self):
        while (info := signal.sigtimedwait(taken_endings(), 0)) is not None:
            self.take(info.si_signo)

    def run_stage(self, command, environment, descriptors):
        """The stage's status once its guard has ended."""
        self.guard = start_guard(command, environment, descriptors)
        self.children.started = self.guard
        self.children.status = None
        while self.children.status is None:
            info = signal.sigwaitinfo(taken_endings() | taken_stops() | {signal.SIGCONT, signal.SIGCHLD})
            self.take(info.si_signo)
            self.children.reap()
            self.pay_what_is_owed()
        self.guard = None
        return self.children.exit_status()

    def plan(self):
        """The script of the stages, the keeper's function and the stages, by a run of ./dev: None where it failed, with
        its status."""
        plan = os.memfd_create("plan")
        environment = {**os.environ, "PKGDECK_PLAN": str(PLAN_DESCRIPTOR)}
        status = self.run_stage([self.shell, self.dev, *self.words], environment, {PLAN_DESCRIPTOR: plan})
        if status != 0 or self.ending is not None:
            return None, status
        fields = os.pread(plan, os.fstat(plan).st_size, 0).decode().split("\0")[:-1]
        os.close(plan)
        return fields, 0

    def start_keeper(self, function, script):
        with open(os.devnull, "r+b") as nothing:
            descriptors = {0: nothing.fileno(), 1: nothing.fileno(), 2: nothing.fileno(), PLAN_DESCRIPTOR: script}
            start([self.shell, "/dev/fd/3", function], dict(os.environ), descriptors, parent_ended=signal.SIGKILL)

    def run_stages(self, stages, script):
        """The status of the first that failed, or 0, and says which failed and which did not run."""
        for index, (name, function) in enumerate(stages):
            self.take_those_pending()
            if self.ending is not None:
                self.not_run(stages[index:])
                return 0
            command = [self.shell, "/dev/fd/3", function, *self.words[1:]]
            status = self.run_stage(command, dict(os.environ), {PLAN_DESCRIPTOR: script})
            if status != 0 or self.ending is not None:
                if name:
                    say(f"== {name} failed")
                self.not_run(stages[index + 1:])
                return status
        return 0

    @staticmethod
    def not_run(stages):
        for name, _ in stages:
            if name:
                say(f"== Not run: {name}")

    def run(self):
        self.take_the_signals()
        fields, status = self.plan()
        if fields:
            script = os.memfd_create("stages")
            with open(script, "wb", closefd=False) as text:
                text.write(fields[0].encode())
            if fields[1]:
                self.start_keeper(fields[1], script)
            stages = list(zip(fields[2::2], fields[3::2]))
            status = self.run_stages(stages, script)
        self.children.started = None
        self.children.end_the_rest()
        self.take_those_pending()
        end_by(self.ending, status)


def end_by(ending, status):
    """By the signal that ended the run, where one did, as its default does: with no core, where the signal would leave
    one. Otherwise with the status, unless an ending signal comes until the very end, which ends this process by its
    default all the same."""
    resource.setrlimit(resource.RLIMIT_CORE, (0, resource.getrlimit(resource.RLIMIT_CORE)[1]))
    for number in taken_endings():
        signal.signal(number, signal.SIG_DFL)
    if ending is not None:
        os.kill(os.getpid(), ending)
        signal.pthread_sigmask(signal.SIG_UNBLOCK, {ending})
        status = BY_SIGNAL + ending
    signal.pthread_sigmask(signal.SIG_UNBLOCK, taken_endings())
    os._exit(status)


if __name__ == "__main__":
    learn_the_ignored_signals()
    Run(sys.argv[1], sys.argv[2], sys.argv[3:]).run()
