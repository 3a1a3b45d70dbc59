#include "system/io/lock_file.h"

#include "system/threads/cancellation.h"

#include <cerrno>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// Only the owner may open a lock file: anyone who can open it can hold every turn back.
constexpr unsigned kLockFilePermissions = S_IRUSR | S_IWUSR;
// A lock file planted by someone else is thrown away and made again; more than a few mean a hostile folder.
constexpr int kForeignLockFiles = 8;
constexpr int kForever = -1;
// How often a bounded wait asks again.
constexpr int kPollMilliseconds = 20;

bool IsOwnLockFile(const cFileIO& file)
{
    struct stat status;
    if (fstat(file.Descriptor(), &status) != 0)
        return false;
    const bool ownedByUs = status.st_uid == geteuid();
    const bool closedToOthers = (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    return S_ISREG(status.st_mode) && ownedByUs && closedToOthers;
}

void Pause(int milliseconds)
{
    const timespec pause = {0, milliseconds * 1000000L};
    nanosleep(&pause, nullptr);
}

} // namespace

cLockFile::eTake cLockFile::Take(const char* path)
{
    return TakeUntil(path, kForever);
}

cLockFile::eTake cLockFile::TakeWithin(const char* path, int milliseconds)
{
    return TakeUntil(path, milliseconds < 0 ? 0 : milliseconds);
}

cLockFile::eTake cLockFile::TakeUntil(const char* path, int milliseconds)
{
    Release();
    m_path = path;
    for (int foreign = 0; foreign < kForeignLockFiles;) {
        const eOpened opened = Open();
        if (opened == eOpened::Failed)
            break;
        if (opened == eOpened::Gone)
            continue;
        if (opened == eOpened::Foreign) {
            m_lock.Close();
            RemoveFile(m_path.c_str());
            ++foreign;
            continue;
        }
        const eLocked locked = Lock(milliseconds);
        if (locked == eLocked::Locked)
            return eTake::Taken;
        m_lock.Close();
        if (locked == eLocked::Busy)
            return eTake::Busy;
        if (locked == eLocked::Failed)
            break;
    }
    m_lock.Close();
    return eTake::Failed;
}

void cLockFile::Release()
{
    if (!m_lock.IsOpen())
        return;
    const cNoCancellation noCancellation;
    // Another process may already wait on this file; once it is gone from the path that one tries again.
    if (m_lock.IsStillAt(m_path.c_str()))
        RemoveFile(m_path.c_str());
    m_lock.Close();
}

cLockFile::eOpened cLockFile::Open()
{
    if (m_lock.CreateExclusive(m_path.c_str(), kFileReadWrite, kLockFilePermissions))
        return eOpened::Opened;
    if (errno != EEXIST)
        return eOpened::Failed;
    if (m_lock.OpenRegular(m_path.c_str(), kFileReadWrite))
        return IsOwnLockFile(m_lock) ? eOpened::Opened : eOpened::Foreign;
    // Its holder may have removed it in between.
    if (errno == ENOENT)
        return eOpened::Gone;
    // A link, or what is not a file, was planted; another user's file is not ours to open.
    return errno == ELOOP || errno == EINVAL || errno == EACCES ? eOpened::Foreign : eOpened::Failed;
}

cLockFile::eLocked cLockFile::Lock(int milliseconds)
{
    if (milliseconds == kForever) {
        if (!m_lock.LockRegion(0, 0))
            return eLocked::Failed;
    } else {
        for (int waited = 0; !m_lock.TryLockRegion(0, 0); waited += kPollMilliseconds) {
            if (errno != EAGAIN && errno != EACCES)
                return eLocked::Failed;
            if (waited >= milliseconds)
                return eLocked::Busy;
            Pause(kPollMilliseconds);
        }
    }
    return m_lock.IsStillAt(m_path.c_str()) ? eLocked::Locked : eLocked::Moved;
}
