#!/usr/bin/python3
"""Runs a command under a filter of system calls that refuses the calls named, with the error named, in the command and
in all that it starts: ENOSYS, as on a kernel that lacks them, or EPERM, as a container's filter refuses a call that it
does not know, or kcmp to a process without CAP_SYS_PTRACE.

    refusing_calls.py <error> <call>[,<call>...] <command> [words]
"""

import ctypes
import errno
import os
import sys

PR_SET_NO_NEW_PRIVS = 38
PR_SET_SECCOMP = 22
SECCOMP_MODE_FILTER = 2
SECCOMP_RET_ALLOW = 0x7FFF0000
SECCOMP_RET_ERRNO = 0x00050000
# Where the kernel's description of a call holds its number and its machine.
NUMBER_AT = 0
MACHINE_AT = 4
X86_64 = 0xC000003E
I386 = 0x40000003

BPF_LD_W_ABS = 0x20
BPF_JEQ_K = 0x15
BPF_RET_K = 0x06

# Each call's number on the machines that the project builds for.
NUMBERS = {
    "kcmp": {X86_64: 312, I386: 349},
    "pidfd_open": {X86_64: 434, I386: 434},
    "pidfd_send_signal": {X86_64: 424, I386: 424},
    "waitid": {X86_64: 247, I386: 284},
}
ERRORS = {"ENOSYS": errno.ENOSYS, "EPERM": errno.EPERM}


class Instruction(ctypes.Structure):
    _fields_ = [("code", ctypes.c_uint16), ("jt", ctypes.c_uint8), ("jf", ctypes.c_uint8), ("k", ctypes.c_uint32)]


class Program(ctypes.Structure):
    _fields_ = [("len", ctypes.c_uint16), ("filter", ctypes.POINTER(Instruction))]


def machine_block(machine, numbers, refusal_at, start):
    """For one machine: where the call is one of the numbers, a jump to the refusal; a call of another machine skips to
    the next block. A jump, where the comparison holds and where it does not, skips that many instructions."""
    block = [(BPF_JEQ_K, 0, len(numbers) + 2, machine), (BPF_LD_W_ABS, 0, 0, NUMBER_AT)]
    for number in numbers:
        block.append((BPF_JEQ_K, refusal_at - (start + len(block) + 1), 0, number))
    block.append((BPF_RET_K, 0, 0, SECCOMP_RET_ALLOW))
    return block


def refusing(calls, error):
    """The filter's instructions: the machine is loaded once, each machine's block follows, then a call of any other
    machine goes through, and last comes the refusal."""
    machines = [X86_64, I386]
    refusal_at = 1 + len(machines) * (len(calls) + 3) + 1
    program = [(BPF_LD_W_ABS, 0, 0, MACHINE_AT)]
    for machine in machines:
        program += machine_block(machine, [NUMBERS[call][machine] for call in calls], refusal_at, len(program))
    program.append((BPF_RET_K, 0, 0, SECCOMP_RET_ALLOW))
    program.append((BPF_RET_K, 0, 0, SECCOMP_RET_ERRNO | error))
    assert len(program) == refusal_at + 1
    return program


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ERRORS or not set(sys.argv[2].split(",")) <= NUMBERS.keys():
        sys.exit(f"usage: refusing_calls.py {'|'.join(ERRORS)} <call>[,<call>...] <command> [words]\n"
                 f"calls: {', '.join(NUMBERS)}")
    listed = refusing(sys.argv[2].split(","), ERRORS[sys.argv[1]])
    instructions = (Instruction * len(listed))(*[Instruction(*each) for each in listed])
    program = Program(len(listed), instructions)
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 or \
            libc.prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, ctypes.byref(program), 0, 0) != 0:
        sys.exit(f"refusing_calls.py: {os.strerror(ctypes.get_errno())}")
    os.execvp(sys.argv[3], sys.argv[3:])


if __name__ == "__main__":
    main()
