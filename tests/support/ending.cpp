#include "support/ending.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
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
    char folder[64] = {};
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

// Only what is safe in a signal handler: fork, exec and wait.
void RemoveFolders()
{
    const char* arguments[g_left.size() + 4] = {"/bin/rm", "-rf", "--"};
    size_t count = 3;
    for (const sLeft& slot : g_left)
        if (IsMine(slot) && slot.folder[0])
            arguments[count++] = slot.folder;
    if (count == 3)
        return;
    const pid_t remover = fork();
    if (remover == 0) {
        execv(arguments[0], const_cast<char* const*>(arguments));
        _exit(127);
    }
    int status;
    while (remover > 0 && waitpid(remover, &status, 0) < 0 && errno == EINTR) {
    }
}

void EndWhatTheTestStartedAndThenTheTest(int signal)
{
    const int saved = errno;
    KillGroups();
    RemoveFolders();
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

void RemoveWithTheTest(const std::string& folder)
{
    if (folder.size() >= sizeof(sLeft::folder))
        return;
    if (sLeft* const slot = Claim()) {
        slot->group = 0;
        std::memcpy(slot->folder, folder.c_str(), folder.size() + 1);
        Show(*slot);
    }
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
