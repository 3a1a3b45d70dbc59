#include "system/process/child_process.h"

#include "base/never_destroyed.h"
#include "system/io/safe_fd.h"
#include "system/process/between_fork_and_exec.h"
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

void ForgetChildProcess(pid_t id)
{
    gForgotten->Add(id);
}

bool WaitForProcess(pid_t id)
{
    return WaitStatus(id, 0) == 0;
}
