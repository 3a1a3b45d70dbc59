#include "system/process/folder_keeper.h"

#include "system/files/file_system.h"
#include "system/files/open_folder.h"
#include "system/files/paths.h"
#include "system/process/between_fork_and_exec.h"
#include "system/process/child_process.h"
#include "system/threads/cancellation.h"
#include "system/threads/job.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a program that is not waited for gets to fail, as for any program started so.
constexpr unsigned kEarlyFailureMs = 10;

// What the keeper reports once the program has ended.
constexpr char kEndedWell = 0, kEndedBadly = 1;

// After the prefix: a folder that its keeper holds, and one that is not yet locked.
constexpr char kKeptInfix[] = "kept-", kNewInfix[] = "new-";

// No entry made or removed for so long that no program of ours can still be at work in it.
bool IsForgotten(const struct stat& status)
{
    return time(nullptr) - status.st_mtime > kAgeOfForgottenFolders;
}

bool LockFolder(int folder)
{
    return TEMP_FAILURE_RETRY(flock(folder, LOCK_EX | LOCK_NB)) == 0;
}

// The keeper, between fork and exec like any child: it holds the lock, the pipes and the standard streams alone, for
// an open display connection of ours would keep our windows on the screen.
[[noreturn]] void KeepFolder(const char* const* program, const char* const* removal, std::span<const int> kept,
                             int failureReport, int endReport)
{
    RestoreDefaultSignals();
    CloseDescriptorsBut(kept);
    // We may have stopped listening for the end long before it comes.
    signal(SIGPIPE, SIG_IGN);

    const pid_t id = fork();
    if (id == 0)
        BecomeProgram(program, -1, -1, -1, failureReport);
    if (id < 0)
        WriteFully(failureReport, "!", 1);
    close(failureReport);
    const bool endedWell = id > 0 && WaitForProcess(id);
    WriteFully(endReport, endedWell ? &kEndedWell : &kEndedBadly, 1);
    close(endReport);

    const pid_t remover = fork();
    if (remover == 0)
        BecomeProgram(removal, -1, -1, -1, -1);
    if (remover > 0)
        WaitForProcess(remover);
    _exit(0);
}

// Never waits: a report that has not come yet means that the program still runs.
bool HasEndedBadly(int endReport)
{
    pollfd ready = {endReport, POLLIN, 0};
    if (poll(&ready, 1, 0) != 1)
        return false;
    char report = kEndedWell;
    const bool reported = TEMP_FAILURE_RETRY(read(endReport, &report, 1)) == 1;
    return reported && report == kEndedBadly;
}

} // namespace

bool MakeKeptFolder(const char* parent, const char* prefix, std::string& folder, cSafeFD& lock)
{
    std::string made = std::string(parent) + '/' + prefix + kNewInfix + "XXXXXX";
    if (!mkdtemp(made.data()))
        return false;
    folder = std::string(parent) + '/' + prefix + kKeptInfix + made.substr(made.size() - 6);
    lock.Attach(AboveStandardStreams(open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)));
    if (lock.IsValid() && LockFolder(lock.Get()) &&
        renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    lock.Reset();
    DeleteTree(made.c_str(), true);
    return false;
}

bool StartThenRemoveFolder(const char* path, const char* folder, const cSafeFD& lock)
{
    const cNoCancellation noCancellation;
    const char* const program[] = {path, nullptr};
    const char* const removal[] = {"rm", "-rf", "--", folder, nullptr};
    // A successful exec closes the first pipe without a word; the keeper tells through the second how the program
    // ended.
    cSafeFD failureIn, failureOut, endIn, endOut;
    if (!lock.IsValid() || !MakePipe(failureIn, failureOut) || !MakePipe(endIn, endOut))
        return false;
    std::array<int, 3> kept = {lock.Get(), failureOut.Get(), endOut.Get()};
    std::ranges::sort(kept);

    const pid_t keeper = fork();
    if (keeper < 0)
        return false;
    if (keeper == 0)
        KeepFolder(program, removal, kept, failureOut.Get(), endOut.Get());
    ForgetChildProcess(keeper);

    failureOut.Reset();
    endOut.Reset();
    char report;
    if (TEMP_FAILURE_RETRY(read(failureIn.Get(), &report, 1)) > 0)
        return false;
    SleepMs(kEarlyFailureMs);
    return !HasEndedBadly(endIn.Get());
}

void RemoveUnkeptFolders(const char* parent, const char* prefix)
{
    cOpenFolder folders(AT_FDCWD, parent, true);
    const size_t prefixLength = std::strlen(prefix);
    while (const char* const name = folders.NextName()) {
        if (std::strncmp(name, prefix, prefixLength) != 0)
            continue;
        // Only a folder of our own, not a link that somebody else has put there.
        const cSafeFD folder(
            AboveStandardStreams(openat(folders.Descriptor(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)));
        struct stat status = {};
        if (!folder.IsValid() || fstat(folder.Get(), &status) != 0 || status.st_uid != geteuid())
            continue;
        const bool kept = std::strncmp(name + prefixLength, kKeptInfix, std::strlen(kKeptInfix)) == 0;
        if ((kept || IsForgotten(status)) && LockFolder(folder.Get()))
            DeleteTree(JoinPath(parent, name).Text(), true);
    }
}
