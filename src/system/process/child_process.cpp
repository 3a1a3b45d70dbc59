#include "system/process/child_process.h"

#include "base/never_destroyed.h"
#include "system/io/safe_fd.h"
#include "system/threads/cancellation.h"
#include "system/threads/critical_section.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Children that nobody will wait for, and that would otherwise stay zombies.
class cForgottenChildren
{
public:
    void Add(pid_t id)
    {
        const cSafeCriticalSectionAccess access(&m_lock);
        m_ids.push_back(id);
    }

    void ReapEnded()
    {
        const cSafeCriticalSectionAccess access(&m_lock);
        std::erase_if(m_ids, [](pid_t id) { return waitpid(id, nullptr, WNOHANG) != 0; });
    }

private:
    cCriticalSection m_lock;
    std::vector<pid_t> m_ids;
};

constinit _neverdestroyed<cForgottenChildren> gForgotten;

std::optional<int> WaitStatus(pid_t id, int options)
{
    if (id <= 0)
        return cChildProcess::kUnknownStatus;
    int status = 0;
    const pid_t ended = TEMP_FAILURE_RETRY(waitpid(id, &status, options));
    if (ended == 0)
        return std::nullopt;
    return ended == id ? status : cChildProcess::kUnknownStatus;
}

// The next three run between fork and exec, where only async-signal-safe calls are allowed.

void RestoreDefaultSignals()
{
    for (int number = 1; number < NSIG; ++number)
        signal(number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

void CloseOtherDescriptorsOnExec()
{
    constexpr int kFirst = STDERR_FILENO + 1;
    if (syscall(SYS_close_range, kFirst, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // Kernels before 5.11. The limit can be in the billions, but descriptors are handed out from below.
    constexpr rlim_t kHighestTried = 65536;
    rlimit limit = {kHighestTried, kHighestTried};
    getrlimit(RLIMIT_NOFILE, &limit);
    for (rlim_t descriptor = kFirst; descriptor < std::min(limit.rlim_cur, kHighestTried); ++descriptor)
        fcntl(descriptor, F_SETFD, FD_CLOEXEC);
}

[[noreturn]] void BecomeProgram(const char* const* arguments, int input, int output, int errors, int failureReport)
{
    RestoreDefaultSignals();
    CloseOtherDescriptorsOnExec();
    const auto redirect = [](int from, int to) { return from < 0 || dup2(from, to) == to; };
    if (redirect(input, STDIN_FILENO) && redirect(output, STDOUT_FILENO) && redirect(errors, STDERR_FILENO))
        execvp(arguments[0], const_cast<char* const*>(arguments));
    WriteFully(failureReport, "!", 1);
    _exit(cChildProcess::kNotExecutableCode);
}

} // namespace

cChildProcess::eStart cChildProcess::Start(std::span<const char* const> arguments, int input, int output,
                                           eErrors errors)
{
    const cNoCancellation noCancellation;
    Forget();
    gForgotten->ReapEnded();

    std::vector<const char*> terminated(arguments.begin(), arguments.end());
    terminated.push_back(nullptr);
    // A successful exec closes this pipe without a word.
    cSafeFD failureIn, failureOut;
    if (!terminated[0] || !MakePipe(failureIn, failureOut))
        return eStart::NoProcess;

    const pid_t id = fork();
    if (id < 0)
        return eStart::NoProcess;
    if (id == 0)
        BecomeProgram(terminated.data(), input, output, errors == eErrors::WithOutput ? output : -1, failureOut.Get());
    m_id = id;

    failureOut.Reset();
    char report;
    return TEMP_FAILURE_RETRY(read(failureIn.Get(), &report, 1)) > 0 ? eStart::NotExecutable : eStart::Running;
}

bool cChildProcess::Signal(int number) const
{
    return Exists() && kill(m_id, number) == 0;
}

int cChildProcess::Wait()
{
    const int status = *WaitStatus(m_id, 0);
    m_id = 0;
    return status;
}

std::optional<int> cChildProcess::Poll()
{
    // Never blocks, and is used by destructors.
    const cNoCancellation noCancellation;
    const std::optional<int> status = WaitStatus(m_id, WNOHANG);
    if (status)
        m_id = 0;
    return status;
}

void cChildProcess::Forget()
{
    if (!Poll())
        gForgotten->Add(std::exchange(m_id, 0));
}

bool WaitForProcess(pid_t id)
{
    return WaitStatus(id, 0) == 0;
}
