#include "app/core/make/draft_signals.h"

#include "system/threads/crash_signals.h"
#include "system/threads/ending_signals.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <iterator>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Every signal that ends a program by default and comes from outside it: the four by which a terminal, a user or the
// system asks it to end, then the end of its processor time, a timer, a user's own, input that is ready, a failing
// power supply and a coprocessor's stack.
constexpr int kTakenSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGXCPU, SIGALRM,  SIGVTALRM,
                                 SIGPROF, SIGUSR1, SIGUSR2, SIGPOLL, SIGPWR,  SIGSTKFLT};
constexpr size_t kTakenCount = std::size(kTakenSignals);

// What the handler reads: it may run at any moment, on any thread.
char gDraftPath[kLongestDraftPath + 1];
volatile sig_atomic_t gDraftNoted = 0;
pid_t gOwnerThread = 0;

struct sTakenSignal {
    bool taken = false;
    struct sigaction before = {};
};
sTakenSignal gTakenSignals[kTakenCount];
sTakenSignal gFileSizeLimit;

struct sLoweredLimit {
    bool lowered = false;
    struct rlimit before = {};
};
sLoweredLimit gProcessorTime;

pid_t ThisThread()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Only the owner's thread holds the signals back while the draft is made, renamed or removed, so that what is noted
// and the file agree when the handler looks. The kernel may hand a signal to the process to any thread, which passes it
// on.
void RemoveDraftAndEnd(int signalNumber)
{
    if (ThisThread() != gOwnerThread) {
        const int savedError = errno;
        syscall(SYS_tgkill, getpid(), gOwnerThread, signalNumber);
        errno = savedError;
        return;
    }
    if (gDraftNoted)
        unlink(gDraftPath);
    // Blocked until the handler returns, and then it ends the program as if nothing had caught it.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void TakeEndingSignals()
{
    struct sigaction action = {};
    action.sa_handler = RemoveDraftAndEnd;
    action.sa_mask = SignalSetOf(kTakenSignals);
    for (size_t index = 0; index < kTakenCount; ++index) {
        sTakenSignal& signal = gTakenSignals[index];
        signal.taken =
            !WasIgnoredAtStart(kTakenSignals[index]) && sigaction(kTakenSignals[index], &action, &signal.before) == 0;
    }
}

// A write past the limit then fails with EFBIG, which make reports as any failed write.
void IgnoreFileSizeLimit()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    gFileSizeLimit.taken = sigaction(SIGXFSZ, &ignore, &gFileSizeLimit.before) == 0;
}

bool IsTaken(int number)
{
    for (size_t index = 0; index < kTakenCount; ++index)
        if (kTakenSignals[index] == number)
            return gTakenSignals[index].taken;
    return false;
}

// A shell's `ulimit -t` sets the hard limit with the soft one, and at the hard one the kernel ends make by a kill,
// which nothing catches. With the soft one a second lower, the end of make's processor time comes as a signal, and the
// second is left to remove the draft. The time is that of all of make's threads; a hard limit of one second leaves
// none.
void EndProcessorTimeBeforeTheHardLimit()
{
    constexpr rlim_t kSecondsToRemoveTheDraft = 1;
    struct rlimit limit;
    if (!IsTaken(SIGXCPU) || getrlimit(RLIMIT_CPU, &limit) != 0)
        return;
    const bool hasHardLimit = limit.rlim_max != RLIM_INFINITY;
    const bool softIsHard = limit.rlim_cur == limit.rlim_max;
    if (!hasHardLimit || !softIsHard || limit.rlim_max <= kSecondsToRemoveTheDraft)
        return;
    gProcessorTime.before = limit;
    limit.rlim_cur = limit.rlim_max - kSecondsToRemoveTheDraft;
    gProcessorTime.lowered = setrlimit(RLIMIT_CPU, &limit) == 0;
}

void GiveBackProcessorTime()
{
    if (gProcessorTime.lowered)
        setrlimit(RLIMIT_CPU, &gProcessorTime.before);
}

void GiveBack(int number, const sTakenSignal& signal)
{
    if (signal.taken)
        sigaction(number, &signal.before, nullptr);
}

} // namespace

cDraftSignals::cDraftSignals()
{
    gOwnerThread = ThisThread();
    TakeEndingSignals();
    EndProcessorTimeBeforeTheHardLimit();
    IgnoreFileSizeLimit();
    ReleaseHangUps();
}

cDraftSignals::~cDraftSignals()
{
    GiveBackProcessorTime();
    GiveBack(SIGXFSZ, gFileSizeLimit);
    for (size_t index = 0; index < kTakenCount; ++index)
        GiveBack(kTakenSignals[index], gTakenSignals[index]);
}

cHeldDraftSignals::cHeldDraftSignals()
{
    const sigset_t taken = SignalSetOf(kTakenSignals);
    pthread_sigmask(SIG_BLOCK, &taken, &m_before);
}

cHeldDraftSignals::~cHeldDraftSignals()
{
    pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}

void NoteDraft(std::string_view path)
{
    const size_t size = std::min(path.size(), kLongestDraftPath);
    path.copy(gDraftPath, size);
    gDraftPath[size] = '\0';
    gDraftNoted = 1;
}

void ForgetDraft()
{
    gDraftNoted = 0;
}
