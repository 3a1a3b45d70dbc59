#include "system/io/file_io.h"

#include "system/files/file_times.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int AccessFlags(uint32_t mode)
{
    if (!(mode & kFileWrite))
        return O_RDONLY;
    return mode & kFileRead ? O_RDWR : O_WRONLY;
}

// What a file system answers for a kind of call that it lacks. Links are refused with EPERM where there are none.
bool IsUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
}

bool SetTimes(int descriptor, time_t seconds)
{
    return futimens(descriptor, BothFileTimes(seconds).data()) == 0;
}

// Reads and writes of a regular file wait as they would without O_NONBLOCK; it is taken away all the same.
bool IsRegularAndBlocking(int descriptor)
{
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const int flags = fcntl(descriptor, F_GETFL);
    return flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

} // namespace

bool cFileIO::Open(const char* path, uint32_t mode)
{
    return OpenWithFlags(path, mode, 0, 0);
}

bool cFileIO::OpenRegular(const char* path, uint32_t mode)
{
    return OpenOnlyRegular(path, mode, O_NOFOLLOW);
}

bool cFileIO::OpenRegularFollowingLinks(const char* path, uint32_t mode)
{
    return OpenOnlyRegular(path, mode, 0);
}

// The open doesn't wait for a FIFO's writer; what it opened is then looked at.
bool cFileIO::OpenOnlyRegular(const char* path, uint32_t mode, int flags)
{
    if (!OpenWithFlags(path, mode, flags | O_NONBLOCK, 0))
        return false;
    if (!IsRegularAndBlocking(Descriptor())) {
        Close();
        errno = EINVAL;
        return false;
    }
    return true;
}

bool cFileIO::Create(const char* path, uint32_t mode)
{
    return OpenWithFlags(path, mode, O_CREAT | O_TRUNC, kNewFilePermissions);
}

bool cFileIO::CreateExclusive(const char* path, uint32_t mode, unsigned permissions)
{
    return OpenWithFlags(path, mode, O_CREAT | O_EXCL | O_NOFOLLOW, permissions);
}

bool cFileIO::OpenWithFlags(const char* path, uint32_t mode, int flags, unsigned permissions)
{
    Close();
    m_readError = false;
    m_writeError = 0;
    flags |= AccessFlags(mode) | O_CLOEXEC | O_NOCTTY;
    m_descriptor.Attach(AboveStandardStreams(TEMP_FAILURE_RETRY(open(path ? path : "", flags, permissions))));
    if (!IsOpen())
        return false;

    // The umask must not narrow the permissions; a device such as /dev/null keeps its own.
    struct stat status;
    if ((flags & O_CREAT) && fstat(Descriptor(), &status) == 0 && S_ISREG(status.st_mode))
        fchmod(Descriptor(), permissions);
    m_path = path;
    m_mode = mode;
    return true;
}

int64_t cFileIO::GetSize()
{
    struct stat status;
    return fstat(Descriptor(), &status) == 0 ? status.st_size : 0;
}

uint32_t cFileIO::Read(void* buffer, uint32_t count)
{
    uint32_t done = 0;
    while (done < count && IsOpen()) {
        const size_t piece = std::min<size_t>(count - done, SSIZE_MAX);
        const ssize_t received = TEMP_FAILURE_RETRY(read(Descriptor(), static_cast<char*>(buffer) + done, piece));
        m_readError |= received < 0;
        if (received <= 0)
            break;
        done += received;
    }
    return done;
}

uint32_t cFileIO::Write(const void* buffer, uint32_t count)
{
    // A write that takes nothing and says no error is as short as one that fails. A whole write leaves errno as it was.
    const int before = errno;
    errno = 0;
    const uint32_t done = WriteFully(Descriptor(), buffer, count);
    if (done == count)
        errno = before;
    else if (m_writeError == 0)
        m_writeError = errno != 0 ? errno : EIO;
    return done;
}

bool cFileIO::Seek(uint64_t offset)
{
    return offset <= INT64_MAX && lseek(Descriptor(), offset, SEEK_SET) == static_cast<off_t>(offset);
}

bool cFileIO::SetSize(uint64_t length)
{
    return TEMP_FAILURE_RETRY(ftruncate(Descriptor(), length)) == 0;
}

bool cFileIO::SetFileTime(int year, int month, int day, int hour, int minute, int second)
{
    const auto seconds = SecondsOfLocalDateTime(year, month, day, hour, minute, second);
    return seconds && SetTimes(Descriptor(), *seconds);
}

bool cFileIO::SetFileTimeT(uint64_t localSeconds)
{
    return localSeconds < kNoFileTime && SetTimes(Descriptor(), LocalToUtcSeconds(localSeconds));
}

std::unique_ptr<cFileIOTarget> cFileIO::Clone(bool)
{
    auto clone = std::make_unique<cFileIO>();
    if (!IsOpen() || !clone->Open(m_path.Text(), m_mode))
        return nullptr;
    return clone;
}

bool cFileIO::Sync()
{
    // EINVAL: a pipe or a device, where there is nothing to wait for.
    return TEMP_FAILURE_RETRY(fsync(Descriptor())) == 0 || errno == EINVAL;
}

bool cFileIO::CloseChecked()
{
    return close(m_descriptor.Release()) == 0;
}

bool cFileIO::IsStillAt(const char* path) const
{
    struct stat opened, named;
    return fstat(Descriptor(), &opened) == 0 && stat(path, &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

bool cFileIO::TryLockRegion(int64_t start, int64_t length)
{
    return ChangeLock(F_SETLK, F_WRLCK, start, length);
}

bool cFileIO::LockRegion(int64_t start, int64_t length)
{
    return ChangeLock(F_SETLKW, F_WRLCK, start, length);
}

bool cFileIO::LockRegionShared(int64_t start, int64_t length)
{
    return ChangeLock(F_SETLKW, F_RDLCK, start, length);
}

bool cFileIO::UnlockRegion(int64_t start, int64_t length)
{
    return ChangeLock(F_SETLK, F_UNLCK, start, length);
}

bool cFileIO::ChangeLock(int command, short type, int64_t start, int64_t length)
{
    struct flock region = {};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    region.l_start = start;
    region.l_len = length;
    return TEMP_FAILURE_RETRY(fcntl(Descriptor(), command, &region)) == 0;
}

bool RemoveFile(const char* path)
{
    return path && unlink(path) == 0;
}

bool RenameFile(const char* oldPath, const char* newPath)
{
    return oldPath && newPath && rename(oldPath, newPath) == 0;
}

eFreeRename RenameIfFree(const char* oldPath, const char* newPath)
{
    using enum eFreeRename;
    if (!oldPath || !newPath)
        return Failed;
    if (renameat2(AT_FDCWD, oldPath, AT_FDCWD, newPath, RENAME_NOREPLACE) == 0)
        return Done;
    if (errno == EEXIST)
        return Taken;
    if (!IsUnsupported(errno))
        return Failed;
    if (link(oldPath, newPath) == 0) {
        // The file is in place; a second name left beside it is the caller's to clear.
        unlink(oldPath);
        return Done;
    }
    if (errno == EEXIST)
        return Taken;
    if (!IsUnsupported(errno))
        return Failed;
    struct stat status;
    if (lstat(newPath, &status) == 0)
        return Taken;
    return errno == ENOENT && rename(oldPath, newPath) == 0 ? Done : Failed;
}
