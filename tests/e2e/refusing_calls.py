#!/usr/bin/python3
"""Runs a command under a filter of system calls that refuses kcmp, as a container's default filter does to a process
without CAP_SYS_PTRACE: the call fails with EPERM, in the command and in all that it starts.

    without_kcmp.py <command> [words]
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


class Instruction(ctypes.Structure):
    _fields_ = [("code", ctypes.c_uint16), ("jt", ctypes.c_uint8), ("jf", ctypes.c_uint8), ("k", ctypes.c_uint32)]


class Program(ctypes.Structure):
    _fields_ = [("len", ctypes.c_uint16), ("filter", ctypes.POINTER(Instruction))]


# Where the call is kcmp on either machine, it is refused; every other call goes through. A jump, where the comparison
# holds and where it does not, skips that many instructions.
REFUSING_KCMP = [
    (BPF_LD_W_ABS, 0, 0, MACHINE_AT),
    (BPF_JEQ_K, 0, 2, X86_64),
    (BPF_LD_W_ABS, 0, 0, NUMBER_AT),
    (BPF_JEQ_K, 4, 3, 312),
    (BPF_JEQ_K, 0, 2, I386),
    (BPF_LD_W_ABS, 0, 0, NUMBER_AT),
    (BPF_JEQ_K, 1, 0, 349),
    (BPF_RET_K, 0, 0, SECCOMP_RET_ALLOW),
    (BPF_RET_K, 0, 0, SECCOMP_RET_ERRNO | errno.EPERM),
]


def main():
    instructions = (Instruction * len(REFUSING_KCMP))(*[Instruction(*each) for each in REFUSING_KCMP])
    program = Program(len(REFUSING_KCMP), instructions)
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 or \
            libc.prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, ctypes.byref(program), 0, 0) != 0:
        sys.exit(f"without_kcmp.py: {os.strerror(ctypes.get_errno())}")
    os.execvp(sys.argv[1], sys.argv[1:])


if __name__ == "__main__":
    main()
