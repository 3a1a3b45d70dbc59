/*
 * Turns hardware faults into C++ exceptions and settles what SIGPIPE and SIGHUP do.
 * InstallCrashHandlers records how the program was started before it changes anything, and
 * ReleaseHangUps and WasIgnoredAtStart answer from that record. On a fault, CrashSignalHandler
 * reports the faulting instruction, then throws out of the handler instead of returning.
 */
#include "system/threads/crash_signals.h"

#include "system/threads/ending_signals.h"
#include "system/threads/trace.h"

#include <iterator>
#include <ucontext.h>

namespace {

constexpr int kIgnoredSignals[] = {SIGPIPE};
bool gIgnoredAtStart[std::size(kIgnoredSignals)];
bool gHangUpBlockedAtStart = false;
constexpr int kHangUp[] = {SIGHUP};

bool IsIgnored(int signalNumber)
{
    struct sigaction action;
    // With no new action given, sigaction only reads the present one.
    return sigaction(signalNumber, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

const void* FaultingInstruction(const void* context)
{
#ifdef __x86_64__
    constexpr int kInstructionPointer = REG_RIP;
#else
    constexpr int kInstructionPointer = REG_EIP;
#endif
    const mcontext_t& machine = static_cast<const ucontext_t*>(context)->uc_mcontext;
    return reinterpret_cast<const void*>(machine.gregs[kInstructionPointer]);
}

} // namespace

void InstallCrashHandlers()
{
    struct sigaction action = {};
    action.sa_sigaction = CrashSignalHandler;
    action.sa_flags = SA_SIGINFO;
    // With an empty mask, only the signal being handled is blocked during the handler, so that is
    // the only one CrashSignalHandler has to unblock.
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGSEGV, SIGFPE, SIGBUS})
        sigaction(number, &action, nullptr);
    for (size_t index = 0; index < std::size(kIgnoredSignals); ++index) {
        // Has to come before the next line, after which the answer would be yes in every case.
        gIgnoredAtStart[index] = IsIgnored(kIgnoredSignals[index]);
        signal(kIgnoredSignals[index], SIG_IGN);
    }
    const sigset_t hangUp = SignalSetOf(kHangUp);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &hangUp, &before);
    gHangUpBlockedAtStart = sigismember(&before, SIGHUP) == 1;
}

void IgnoreHangUps()
{
    // Ignoring a signal also discards a pending one. Unblocked first, a held hang-up would be
    // delivered and could end the program.
    signal(SIGHUP, SIG_IGN);
    ReleaseHangUps();
}

void ReleaseHangUps()
{
    const sigset_t hangUp = SignalSetOf(kHangUp);
    if (!gHangUpBlockedAtStart)
        pthread_sigmask(SIG_UNBLOCK, &hangUp, nullptr);
}

bool WasIgnoredAtStart(int signalNumber)
{
    for (size_t index = 0; index < std::size(kIgnoredSignals); ++index)
        if (kIgnoredSignals[index] == signalNumber)
            return gIgnoredAtStart[index];
    // Other signals are looked up now, so ask before the program changes what they do: after
    // IgnoreHangUps, SIGHUP gives true however the program was started.
    return IsIgnored(signalNumber);
}

// An i386 signal frame is not always aligned as SSE code needs it: under qemu it is not.
[[gnu::force_align_arg_pointer]] void CrashSignalHandler(int signalNumber, siginfo_t* information, void* context)
{
    TraceReport(kTraceCategorySystem, kTraceKindError, FaultingInstruction(context), kTraceLevelFault,
                reinterpret_cast<uintptr_t>(information), signalNumber);

    // Only a return from the handler would unblock the signal, and the next fault must get here too.
    sigset_t blocked;
    // If a fault raises a signal that is still blocked, the system ends the process without
    // calling the handler.
    sigemptyset(&blocked);
    sigaddset(&blocked, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
    throw signalNumber;
}

int ReportFault(uint64_t value, uint64_t code)
{
    TraceReport(kTraceCategorySystem, kTraceKindError, nullptr, kTraceLevelFault, value, code);
    return 0;
}
