#include "support/process_end.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/pidfd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Between two looks at /proc where the kernel gives no descriptor to wait on.
constexpr int kLookMilliseconds = 5;

// A process as /proc shows it: its state's letter, 0 once it is gone, and its start.
struct sEntry {
    char state = 0;
    long long start = -1;
};

sEntry EntryOf(pid_t process)
{
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The name, in parentheses, may hold blanks and parentheses of its own: the fields follow the last one.
    const size_t after = text.rfind(')');
    if (after == std::string::npos)
        return {};
    std::istringstream fields(text.substr(after + 1));
    sEntry entry;
    fields >> entry.state;
    // The start is the 22nd field, the 20th after the name.
    std::string skipped;
    for (int field = 4; field < 22 && fields >> skipped; ++field) {
    }
    if (!(fields >> entry.start))
        return {};
    return entry;
}

bool IsAnEnd(char state)
{
    return state == 0 || state == 'Z' || state == 'X';
}

bool IsAStop(char state)
{
    return state == 'T' || state == 't';
}

enum class eAnswer { Yes, No, Refused };

// waitid, leaving the child as it is: whether it has ended. ECHILD, for a child that has been reaped, is an end;
// another error is a refusal.
eAnswer AskWhetherEnded(pid_t child)
{
    for (;;) {
        siginfo_t how = {};
        if (waitid(P_PID, child, &how, WEXITED | WNOWAIT | WNOHANG) == 0)
            return how.si_pid != 0 ? eAnswer::Yes : eAnswer::No;
        if (errno == ECHILD)
            return eAnswer::Yes;
        if (errno != EINTR)
            return eAnswer::Refused;
    }
}

} // namespace

cProcessEnd::cProcessEnd(pid_t process) : m_process(process)
{
    m_pidfd = pidfd_open(process, 0);
    if (m_pidfd >= 0 || errno == ESRCH) {
        m_ended = m_pidfd < 0;
        return;
    }
    const sEntry entry = EntryOf(process);
    m_ended = IsAnEnd(entry.state);
    m_start = entry.start;
}

cProcessEnd::~cProcessEnd()
{
    if (m_pidfd >= 0)
        close(m_pidfd);
}

bool cProcessEnd::HasEnded() const
{
    if (m_ended)
        return true;
    if (m_pidfd >= 0) {
        pollfd end = {m_pidfd, POLLIN, 0};
        return poll(&end, 1, 0) == 1;
    }
    const sEntry entry = EntryOf(m_process);
    return IsAnEnd(entry.state) || entry.start != m_start;
}

cProcessEnd::eWoken cProcessEnd::AwaitReadyOrEnd(int descriptor, int milliseconds) const
{
    if (m_ended)
        return eWoken::Ended;
    if (m_pidfd < 0)
        return LookInTurns(descriptor, milliseconds);
    pollfd both[] = {{descriptor, POLLIN, 0}, {m_pidfd, POLLIN, 0}};
    while (poll(both, 2, milliseconds) < 0 && errno == EINTR) {
    }
    if (both[0].revents != 0)
        return eWoken::Ready;
    if (both[1].revents != 0)
        return eWoken::Ended;
    return eWoken::TimeIsOver;
}

cProcessEnd::eWoken cProcessEnd::LookInTurns(int descriptor, int milliseconds) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        int slice = kLookMilliseconds;
        if (milliseconds >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            slice = std::clamp<int>(static_cast<int>(left.count()), 0, kLookMilliseconds);
        }
        pollfd ready = {descriptor, POLLIN, 0};
        if (poll(&ready, 1, slice) == 1 && ready.revents != 0)
            return eWoken::Ready;
        if (HasEnded())
            return eWoken::Ended;
        if (milliseconds >= 0 && std::chrono::steady_clock::now() >= deadline)
            return eWoken::TimeIsOver;
    }
}

bool ChildHasEnded(pid_t child)
{
    const eAnswer answer = AskWhetherEnded(child);
    if (answer != eAnswer::Refused)
        return answer == eAnswer::Yes;
    return IsAnEnd(EntryOf(child).state);
}

bool AwaitChildEnd(pid_t child)
{
    siginfo_t how = {};
    while (waitid(P_PID, child, &how, WEXITED | WNOWAIT) != 0) {
        if (errno == ECHILD)
            return false;
        if (errno != EINTR) {
            cProcessEnd(child).AwaitReadyOrEnd(-1, -1);
            return EntryOf(child).state == 'Z';
        }
    }
    return true;
}

bool AwaitChildStopOrEnd(pid_t child)
{
    for (;;) {
        siginfo_t how = {};
        if (waitid(P_PID, child, &how, WSTOPPED | WEXITED | WNOWAIT) == 0)
            return how.si_code == CLD_STOPPED;
        if (errno == ECHILD)
            return false;
        if (errno != EINTR)
            break;
    }
    // A child that has stopped or ended is no longer in the state of one that runs.
    for (;;) {
        const char state = EntryOf(child).state;
        if (IsAStop(state) || IsAnEnd(state))
            return IsAStop(state);
        std::this_thread::sleep_for(std::chrono::milliseconds(kLookMilliseconds));
    }
}
