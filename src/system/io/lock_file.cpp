#include "system/io/lock_file.h"

#include "system/files/file_system.h"
#include "system/files/paths.h"
#include "system/threads/cancellation.h"
#include "system/threads/job.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;

// Only the owner may open a lock file: anyone who can open it can hold every turn back.
constexpr unsigned kLockFilePermissions = S_IRUSR | S_IWUSR;
// A lock file planted by someone else is thrown away and made again; more than a few mean a hostile folder.
constexpr int kForeignLockFiles = 8;
// How often a bounded wait asks again.
constexpr long kPollNanoseconds = 20'000'000;

bool IsOwnLockFile(const struct stat& status)
{
    const bool ownedByUs = status.st_uid == geteuid();
    const bool closedToOthers = (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    return S_ISREG(status.st_mode) && ownedByUs && closedToOthers;
}

bool IsOwnLockFile(const cFileIO& file)
{
    struct stat status;
    return fstat(file.Descriptor(), &status) == 0 && IsOwnLockFile(status);
}

// A bounded wait ends at its deadline, and as soon as the job that waits is asked to stop.
bool IsWaitOver(Deadline deadline)
{
    return deadline && (Clock::now() >= *deadline || IsStopRequestedOnThisThread());
}

// A cancellation point, so that a job that ignores its stop flag can be cancelled while it waits.
void Pause()
{
    const timespec pause = {0, kPollNanoseconds};
    nanosleep(&pause, nullptr);
}

// Held while this process throws away what lies at a path in the folder.
class cFolderLock
{
public:
    enum class eTaken { Taken, Busy, Failed };

    eTaken Take(const char* folder, Deadline deadline)
    {
        m_folder.Attach(AboveStandardStreams(open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
        if (!m_folder.IsValid())
            return eTaken::Failed;
        if (!deadline)
            return flock(m_folder.Get(), LOCK_EX) == 0 ? eTaken::Taken : eTaken::Failed;
        while (flock(m_folder.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK)
                return eTaken::Failed;
            if (IsWaitOver(deadline))
                return eTaken::Busy;
            Pause();
        }
        return eTaken::Taken;
    }

private:
    // Closing it lets go of the lock.
    cSafeFD m_folder;
};

} // namespace

cLockFile::eTake cLockFile::Take(const char* path)
{
    return TakeBefore(path, std::nullopt);
}

cLockFile::eTake cLockFile::TakeWithin(const char* path, int milliseconds)
{
    return TakeBefore(path, Clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds));
}

// The deadline holds for the whole wait, however often the turn passes from one holder to the next meanwhile.
cLockFile::eTake cLockFile::TakeBefore(const char* path, Deadline deadline)
{
    Release();
    m_path = path;
    for (int foreign = 0; foreign < kForeignLockFiles;) {
        const eOpened opened = Open();
        if (opened == eOpened::Failed)
            return eTake::Failed;
        if (opened == eOpened::Gone)
            continue;
        if (opened == eOpened::Foreign) {
            ++foreign;
            if (const eTake cleared = ThrowAwayForeign(deadline); cleared != eTake::Taken)
                return cleared;
            continue;
        }
        const eLocked locked = Lock(deadline);
        if (locked == eLocked::Locked) {
            m_held = true;
            return eTake::Taken;
        }
        m_file.Close();
        if (locked == eLocked::Busy)
            return eTake::Busy;
        if (locked == eLocked::Failed)
            return eTake::Failed;
    }
    return eTake::Failed;
}

void cLockFile::Release()
{
    if (!m_file.IsOpen())
        return;
    const cNoCancellation noCancellation;
    // Another process may already wait on this file; once it is gone from the path that one tries again.
    if (m_held && m_file.IsStillAt(m_path.c_str()))
        RemoveFile(m_path.c_str());
    m_held = false;
    m_file.Close();
}

cLockFile::eOpened cLockFile::Open()
{
    if (m_file.CreateExclusive(m_path.c_str(), kFileReadWrite, kLockFilePermissions))
        return eOpened::Opened;
    if (errno != EEXIST)
        return eOpened::Failed;
    if (m_file.OpenRegular(m_path.c_str(), kFileReadWrite)) {
        if (IsOwnLockFile(m_file))
            return eOpened::Opened;
        m_file.Close();
        return eOpened::Foreign;
    }
    // Its holder may have removed it in between.
    if (errno == ENOENT)
        return eOpened::Gone;
    // A link, a folder, a socket or another user's file: look at it without opening it.
    struct stat status;
    if (lstat(m_path.c_str(), &status) != 0)
        return errno == ENOENT ? eOpened::Gone : eOpened::Failed;
    return IsOwnLockFile(status) ? eOpened::Failed : eOpened::Foreign;
}

cLockFile::eLocked cLockFile::Lock(Deadline deadline)
{
    if (!deadline) {
        if (!m_file.LockRegion(0, 0))
            return eLocked::Failed;
    } else {
        while (!m_file.TryLockRegion(0, 0)) {
            if (errno != EAGAIN && errno != EACCES)
                return eLocked::Failed;
            if (IsWaitOver(deadline))
                return eLocked::Busy;
            Pause();
        }
    }
    return m_file.IsStillAt(m_path.c_str()) ? eLocked::Locked : eLocked::Moved;
}

// Taken: the path is free to try again.
cLockFile::eTake cLockFile::ThrowAwayForeign(Deadline deadline)
{
    _guardchar<char> folder;
    if (!GetParentPath(m_path.c_str(), folder))
        folder = ".";
    cFolderLock folderLock;
    if (const auto taken = folderLock.Take(folder.IsEmpty() ? "/" : folder.Text(), deadline);
        taken != cFolderLock::eTaken::Taken)
        return taken == cFolderLock::eTaken::Busy ? eTake::Busy : eTake::Failed;

    // Another process may have thrown it away already and made its own lock file there, which it may hold.
    struct stat status;
    if (lstat(m_path.c_str(), &status) != 0)
        return errno == ENOENT ? eTake::Taken : eTake::Failed;
    if (IsOwnLockFile(status))
        return eTake::Taken;
    const bool removed = S_ISDIR(status.st_mode) ? DeleteTree(m_path.c_str(), false) : unlink(m_path.c_str()) == 0;
    return removed ? eTake::Taken : eTake::Failed;
}
