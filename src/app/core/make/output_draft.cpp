#include "app/core/make/output_draft.h"

#include "system/threads/crash_signals.h"
#include "system/threads/ending_signals.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// What the handler reads: it may run at any moment, on any thread.
char gDraftPath[PATH_MAX];
volatile sig_atomic_t gDraftMade = 0;
pid_t gOwnerThread = 0;

struct sTakenSignal {
    bool taken = false;
    struct sigaction before = {};
};
sTakenSignal gTakenSignals[std::size(kEndingSignals)];

pid_t ThisThread()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Only the owner's thread holds the signals back while the draft is made, renamed or removed, so that the draft's
// state and the file agree when the handler looks. The kernel may hand a signal to the process to any thread, which
// passes it on.
void RemoveDraftAndEnd(int signalNumber)
{
    if (ThisThread() != gOwnerThread) {
        const int savedError = errno;
        syscall(SYS_tgkill, getpid(), gOwnerThread, signalNumber);
        errno = savedError;
        return;
    }
    if (gDraftMade)
        unlink(gDraftPath);
    // Blocked until the handler returns, and then it ends the program as if nothing had caught it.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Holds the ending signals back on this thread while it lives.
class cHeldEndingSignals
{
public:
    cHeldEndingSignals()
    {
        const sigset_t ending = EndingSignalSet();
        pthread_sigmask(SIG_BLOCK, &ending, &m_before);
    }
    ~cHeldEndingSignals() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    cHeldEndingSignals(const cHeldEndingSignals&) = delete;
    cHeldEndingSignals& operator=(const cHeldEndingSignals&) = delete;

private:
    sigset_t m_before;
};

} // namespace

cOutputDraft::cOutputDraft()
{
    gOwnerThread = ThisThread();
    struct sigaction action = {};
    action.sa_handler = RemoveDraftAndEnd;
    action.sa_mask = EndingSignalSet();
    for (size_t index = 0; index < std::size(kEndingSignals); ++index) {
        sTakenSignal& signal = gTakenSignals[index];
        signal.taken =
            !WasIgnoredAtStart(kEndingSignals[index]) && sigaction(kEndingSignals[index], &action, &signal.before) == 0;
    }
}

cOutputDraft::~cOutputDraft()
{
    m_file.Close();
    {
        const cHeldEndingSignals held;
        if (gDraftMade)
            unlink(gDraftPath);
        gDraftMade = 0;
    }
    for (size_t index = 0; index < std::size(kEndingSignals); ++index)
        if (gTakenSignals[index].taken)
            sigaction(kEndingSignals[index], &gTakenSignals[index].before, nullptr);
}

bool cOutputDraft::Create(const std::string& path, unsigned permissions)
{
    if (path.size() >= sizeof gDraftPath) {
        errno = ENAMETOOLONG;
        return false;
    }
    const cHeldEndingSignals held;
    if (!m_file.CreateExclusive(path.c_str(), kFileWrite, permissions))
        return false;
    std::memcpy(gDraftPath, path.c_str(), path.size() + 1);
    gDraftMade = 1;
    return true;
}

bool cOutputDraft::PutInPlace(const char* outputPath)
{
    const cHeldEndingSignals held;
    if (!gDraftMade || std::rename(gDraftPath, outputPath) != 0)
        return false;
    gDraftMade = 0;
    return true;
}
