#include "support/ending.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A slot is claimed, then filled, then shown to the handler. It holds a tool's group or a folder.
enum class eSlot { Free, Filling, Shown };
struct sLeft {
    std::atomic<eSlot> state{eSlot::Free};
    pid_t owner = 0;
    pid_t group = 0;
    bool rootsOwn = false;
    char folder[4096] = {};
};
// A test holds a few tools and folders at a time.
std::array<sLeft, 64> g_left;

bool IsMine(const sLeft& slot)
{
    return slot.state.load(std::memory_order_acquire) == eSlot::Shown && slot.owner == getpid();
}

void KillGroups()
{
    for (const sLeft& slot : g_left)
        if (IsMine(slot) && slot.group > 0)
            kill(-slot.group, SIGKILL);
}

// Only what is safe in a signal handler from here on: fork, exec, wait and sleep.

// Whether the command ran and succeeded. It runs in a process group of its own, out of reach of a second interrupt.
bool Succeeds(const char* const* words)
{
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execv(words[0], const_cast<char* const*>(words));
        _exit(127);
    }
    int status = 0;
    while (child > 0 && waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An ordinary user's test removes root's paths through sudo.
bool GoesThroughSudo(const sLeft& slot)
{
    return slot.rootsOwn && getuid() != 0;
}

// Removes the folders that go through sudo, or the others. A tool killed a moment ago may still be adding a file as it
// ends, which makes rm fail to remove its folder: it tries again a few times.
void RemoveFolders(bool throughSudo)
{
    const char* words[g_left.size() + 6] = {};
    size_t count = 0;
    if (throughSudo) {
        words[count++] = "/usr/bin/sudo";
        words[count++] = "-n";
    }
    words[count++] = "/bin/rm";
    words[count++] = "-rf";
    words[count++] = "--";
    const size_t options = count;
    for (const sLeft& slot : g_left)
        if (IsMine(slot) && slot.folder[0] && GoesThroughSudo(slot) == throughSudo)
            words[count++] = slot.folder;
    if (count == options)
        return;
    const timespec pause = {0, 50'000'000};
    for (int tries = 0; tries < 20 && !Succeeds(words); ++tries)
        nanosleep(&pause, nullptr);
}

void EndWhatTheTestStartedAndThenTheTest(int signal)
{
    const int saved = errno;
    KillGroups();
    RemoveFolders(false);
    RemoveFolders(true);
    errno = saved;
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, nullptr);
    raise(signal);
}

// Where the test ignores a signal, as a command started in the background ignores an interrupt, it still does.
bool InstallEndingHandlers()
{
    for (const int signal : kEndingSignals) {
        struct sigaction action = {}, before = {};
        sigaction(signal, nullptr, &before);
        if (before.sa_handler == SIG_IGN)
            continue;
        action.sa_handler = EndWhatTheTestStartedAndThenTheTest;
        sigaction(signal, &action, nullptr);
    }
    return true;
}

sLeft* Claim()
{
    [[maybe_unused]] static const bool installed = InstallEndingHandlers();
    for (sLeft& slot : g_left) {
        eSlot free = eSlot::Free;
        if (slot.state.compare_exchange_strong(free, eSlot::Filling))
            return &slot;
    }
    return nullptr;
}

void Show(sLeft& slot)
{
    slot.owner = getpid();
    slot.state.store(eSlot::Shown, std::memory_order_release);
}

} // namespace

void EndGroupWithTheTest(pid_t group)
{
    if (sLeft* const slot = Claim()) {
        slot->group = group;
        slot->folder[0] = 0;
        Show(*slot);
    }
}

void DropGroup(pid_t group)
{
    for (sLeft& slot : g_left)
        if (IsMine(slot) && slot.group == group) {
            slot.state.store(eSlot::Free);
            return;
        }
}

namespace {

void Remove(const std::string& path, bool rootsOwn)
{
    if (path.size() >= sizeof(sLeft::folder))
        return;
    if (sLeft* const slot = Claim()) {
        slot->group = 0;
        slot->rootsOwn = rootsOwn;
        std::memcpy(slot->folder, path.c_str(), path.size() + 1);
        Show(*slot);
    }
}

} // namespace

void RemoveWithTheTest(const std::string& folder)
{
    Remove(folder, false);
}

void RemoveAsRootWithTheTest(const std::string& path)
{
    Remove(path, true);
}

void DropFolder(const std::string& folder)
{
    for (sLeft& slot : g_left)
        if (IsMine(slot) && slot.group == 0 && folder == slot.folder) {
            slot.state.store(eSlot::Free);
            return;
        }
}

sigset_t EndingSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : kEndingSignals)
        sigaddset(&signals, signal);
    return signals;
}
