#include "support/ending.h"

#include "system/threads/ending_signals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A slot is claimed, then filled, then shown to the handler. It holds a tool's group.
enum class eSlot { Free, Filling, Shown };
struct sLeft {
    std::atomic<eSlot> state{eSlot::Free};
    pid_t owner = 0;
    pid_t group = 0;
};
// A test holds a few tools at a time.
std::array<sLeft, 64> g_left;

bool IsMine(const sLeft& slot)
{
    return slot.state.load(std::memory_order_acquire) == eSlot::Shown && slot.owner == getpid();
}

// Only what is safe in a signal handler from here on: kill, wait and sleep.

// Whether a process of the group is left. The group's first process is this one's child, and a zombie until reaped.
bool GroupIsLeft(pid_t group)
{
    waitpid(group, nullptr, WNOHANG);
    return kill(-group, 0) == 0 || errno != ESRCH;
}

// Each group is asked to end first, as a server that is killed leaves its socket, such as an X server's in
// /tmp/.X11-unix. What is left five seconds later, such as a tool that hangs in its own handler, is killed: on a busy
// machine an X server that was asked to end can take longer than a second to remove its socket.
void EndGroups()
{
    for (const sLeft& slot : g_left)
        if (IsMine(slot))
            kill(-slot.group, SIGTERM);
    const timespec pause = {0, 20'000'000};
    for (int tries = 0; tries < 250; ++tries) {
        bool left = false;
        for (const sLeft& slot : g_left)
            left = left || (IsMine(slot) && GroupIsLeft(slot.group));
        if (!left)
            break;
        nanosleep(&pause, nullptr);
    }
    for (const sLeft& slot : g_left)
        if (IsMine(slot))
            kill(-slot.group, SIGKILL);
}

void EndWhatTheTestStartedAndThenTheTest(int signal)
{
    const int saved = errno;
    EndGroups();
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

void TakeEndingSignals()
{
    for (const int signal : kEndingSignals) {
        struct sigaction action = {};
        action.sa_handler = EndWhatTheTestStartedAndThenTheTest;
        sigaction(signal, &action, nullptr);
    }
}

namespace {

// A test's paths are removed by a shell of its own, and root's by a shell of root's, started through sudo while the
// test's terminal, and so its ticket, is there: a terminal that has been closed takes the ticket with it. The shell
// reads "+path" and "-path" lines, and "*group" and "/group" lines for the groups of the tools that run, and once the
// test has ended, however it ended, a KILL included, and its end of the socket with it, ends the groups still added
// and then removes the paths still added. So no moment of the test's end escapes, as when one thread makes a folder
// while another takes the signal, and no tool of a killed test goes on writing where the paths are being removed. It
// is out of reach of the terminal's and the test's signals, and of the signals that end the run, whose runner waits
// for it.
const char kRemover[] = R"(trap '' HUP INT TERM QUIT
groups=
while IFS= read -r line; do
    case $line in
    +*) set -- "$@" "${line#+}" ;;
    -*)
        for path; do
            shift
            [ "$path" = "${line#-}" ] || set -- "$@" "$path"
        done
        ;;
    \**) groups="$groups ${line#?}" ;;
    /*)
        kept=
        for group in $groups; do
            [ "$group" = "${line#/}" ] || kept="$kept $group"
        done
        groups=$kept
        ;;
    esac
done
# As the test's handler ends them: asked first, as a server that is killed leaves its socket, then killed five seconds
# later. A process may finish the call that it is in; those whose parent has gone are reaped by another.
# end_groups <signal> <tenths of a second to wait for their end>
end_groups() {
    for group in $groups; do
        kill -s "$1" -- "-$group" 2>/dev/null
    done
    tenths=0
    while [ "$tenths" -lt "$2" ]; do
        left=
        for group in $groups; do
            ! kill -s 0 -- "-$group" 2>/dev/null || left=yes
        done
        [ -n "$left" ] || return 0
        sleep 0.1
        tenths=$((tenths + 1))
    done
}
end_groups TERM 50
end_groups KILL 10
[ $# = 0 ] || rm -rf -- "$@" || { sleep 1; rm -rf -- "$@"; })";

// The socket to a process's remover. A child that a test forks, which shares its parent's, starts one of its own for
// what it adds itself.
struct sRemover {
    explicit sRemover(bool root) : asRoot(root) {}
    const bool asRoot;
    std::mutex lock;
    pid_t owner = 0;
    int socket = -1;
};
sRemover g_ownRemover{false};
sRemover g_rootsRemover{true};

// Holds the remover's lock. Leaves the socket closed where the shell can't be started.
void StartRemover(sRemover& remover)
{
    if (remover.socket >= 0)
        close(remover.socket);
    remover.socket = -1;
    remover.owner = getpid();
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    const char* const asRoot[] = {"/usr/bin/sudo", "-n", "/bin/sh", "-c", kRemover, "remover", nullptr};
    const char* const* const words = remover.asRoot && getuid() != 0 ? asRoot : asRoot + 2;
    // Born ignoring the signals that end a run, which the run's end sends to each process left: one that came before
    // the shell's own trap would end it with the paths that it was told.
    const sigset_t ending = EndingSignalSet();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    const pid_t shell = fork();
    if (shell == 0) {
        for (const int signal : kEndingSignals)
            ::signal(signal, SIG_IGN);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        setpgid(0, 0);
        dup2(ends[0], STDIN_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        // It holds none of the test's files, which would then stay open a moment after the test.
        close_range(3, ~0U, 0);
        execv(words[0], const_cast<char* const*>(words));
        _exit(127);
    }
    // Here too, so that it is in a group of its own before the test goes on: a KILL to the test's group, once the test
    // has made what the shell is to remove, would otherwise end the shell with it where it has not run yet.
    if (shell > 0)
        setpgid(shell, shell);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    close(ends[0]);
    if (shell < 0) {
        close(ends[1]);
        return;
    }
    remover.socket = ends[1];
}

void TellRemover(sRemover& remover, char what, const std::string& path)
{
    const std::lock_guard<std::mutex> locked(remover.lock);
    if (remover.owner != getpid())
        StartRemover(remover);
    const std::string line = what + path + "\n";
    if (remover.socket >= 0)
        send(remover.socket, line.data(), line.size(), MSG_NOSIGNAL);
}

} // namespace

void EndGroupWithTheTest(pid_t group)
{
    TellRemover(g_ownRemover, '*', std::to_string(group));
    if (sLeft* const slot = Claim()) {
        slot->group = group;
        Show(*slot);
    }
}

void DropGroup(pid_t group)
{
    for (sLeft& slot : g_left)
        if (IsMine(slot) && slot.group == group) {
            slot.state.store(eSlot::Free);
            break;
        }
    TellRemover(g_ownRemover, '/', std::to_string(group));
}

void RemoveWithTheTest(const std::string& folder)
{
    TellRemover(g_ownRemover, '+', folder);
}

void DropFolder(const std::string& folder)
{
    TellRemover(g_ownRemover, '-', folder);
}

void RemoveAsRootWithTheTest(const std::string& path)
{
    TellRemover(g_rootsRemover, '+', path);
}

void DropAsRoot(const std::string& path)
{
    TellRemover(g_rootsRemover, '-', path);
}
