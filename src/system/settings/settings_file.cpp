#include "system/settings/settings_file.h"

#include "system/files/paths.h"
#include "system/io/file_io.h"
#include "system/settings/settings_format.h"
#include "system/threads/cancellation.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int64_t kLockStart = 0, kLockLength = 4;
// Files are read whole, and anything may lie in the folder.
constexpr int64_t kMaxFileSize = 256 << 20;
constexpr std::string_view kSideFilePrefix = ".~";

sFileStamp StampOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

// ".~<name>.<purpose>" in the file's folder.
std::string SideFilePath(std::string path, const std::string& purpose)
{
    return path.insert(path.rfind('/') + 1, kSideFilePrefix) + '.' + purpose;
}

bool OpenLocked(cFileIO& file, const char* path, uint32_t mode)
{
    const auto lock = mode & kFileWrite ? &cFileIO::LockRegion : &cFileIO::LockRegionShared;
    // Another process may have renamed a new file into place while we waited for the lock.
    do {
        if (!file.Open(path, mode) || !(file.*lock)(kLockStart, kLockLength))
            return false;
    } while (!file.IsStillAt(path));
    return true;
}

eLoadResult ReadTree(cFileIO& file, struct stat& status, sConfigNode& root)
{
    if (fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxFileSize)
        return eLoadResult::Unreadable;
    _typebuf<unsigned char> bytes(status.st_size);
    if (!file.ReadExact(bytes.data, bytes.Size()))
        return eLoadResult::Unreadable;
    return DecodeSettings(bytes.Span(), root) ? eLoadResult::Loaded : eLoadResult::Damaged;
}

bool WriteReplacement(const char* path, const _typebuf<unsigned char>& bytes, const struct stat& old)
{
    // Only the holder of the lock uses this name, so what has it now was left by a crash.
    RemoveFile(path);
    cFileIO file;
    if (!file.CreateExclusive(path, kFileWrite, S_IRUSR | S_IWUSR))
        return false;
    // Owners cannot hand a file to a group that they are not in, which must not keep them from saving it.
    const bool ownerKept = fchown(file.Descriptor(), old.st_uid, old.st_gid) == 0 || old.st_uid == geteuid();
    return ownerKept && fchmod(file.Descriptor(), old.st_mode & ACCESSPERMS) == 0 &&
           file.WriteExact(bytes.data, bytes.Size()) && file.Sync();
}

// By a second name rather than a rename, so that there is no moment without a file at the path.
bool KeepDamagedFile(const char* path)
{
    for (unsigned number = 1;; ++number) {
        if (link(path, SideFilePath(path, "damaged-" + std::to_string(number)).c_str()) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
}

bool SyncFolderOf(const char* path)
{
    _guardchar<char> parent;
    const std::string folder = GetParentPath(path, parent) ? std::string(parent.View()) + '/' : ".";
    const cSafeFD descriptor(AboveStandardStreams(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    // Some file systems have nothing to do for a folder, and say so with EINVAL.
    return descriptor.IsValid() && (fsync(descriptor.Get()) == 0 || errno == EINVAL);
}

} // namespace

std::optional<sFileStamp> StampOfFile(const char* path)
{
    struct stat status;
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return StampOf(status);
}

bool IsSettingsFileName(std::string_view name)
{
    return !name.starts_with(kSideFilePrefix);
}

bool CreateSettingsFile(const char* path)
{
    const cNoCancellation noCancellation;
    _typebuf<unsigned char> bytes;
    cFileIO file;
    if (!EncodeSettings(sConfigNode(), bytes) || !file.CreateExclusive(path, kFileReadWrite))
        return false;
    if (file.TryLockRegion(kLockStart, kLockLength) && file.WriteExact(bytes.data, bytes.Size()))
        return true;
    if (file.IsStillAt(path))
        RemoveFile(path);
    return false;
}

sLoadedSettings LoadSettingsFile(const char* path)
{
    sLoadedSettings loaded;
    cFileIO file;
    struct stat status;
    if (OpenLocked(file, path, kFileRead))
        loaded.result = ReadTree(file, status, loaded.root);
    if (loaded.result != eLoadResult::Unreadable)
        loaded.stamp = StampOf(status);
    return loaded;
}

bool SaveSettingsFile(const char* path, const sConfigNode& root)
{
    const cNoCancellation noCancellation;
    _typebuf<unsigned char> bytes;
    cFileIO old;
    if (!EncodeSettings(root, bytes) || bytes.count > kMaxFileSize || !OpenLocked(old, path, kFileReadWrite))
        return false;

    // Looked at again under the lock: the file may have changed since it was loaded.
    struct stat status;
    sConfigNode oldRoot;
    const eLoadResult oldState = ReadTree(old, status, oldRoot);
    if (oldState == eLoadResult::Unreadable)
        return false;

    const std::string replacement = SideFilePath(path, "new");
    if (WriteReplacement(replacement.c_str(), bytes, status) &&
        (oldState == eLoadResult::Loaded || KeepDamagedFile(path)) && RenameFile(replacement.c_str(), path))
        return SyncFolderOf(path);
    RemoveFile(replacement.c_str());
    return false;
}
