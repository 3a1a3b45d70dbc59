#include "system/settings/settings_file.h"

#include "system/files/paths.h"
#include "system/io/file_io.h"
#include "system/io/lock_file.h"
#include "system/settings/config_merge.h"
#include "system/settings/settings_format.h"
#include "system/threads/cancellation.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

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

// Saves of one file take turns, through a lock file beside it.
class cSaveTurn
{
public:
    bool Take(const char* settingsPath)
    {
        return m_lock.Take(SideFilePath(settingsPath, "lock").c_str()) == cLockFile::eTake::Taken;
    }

private:
    cLockFile m_lock;
};

enum class eOldFile { Sound, Damaged, Link };

struct sOldFile {
    eOldFile state = eOldFile::Sound;
    struct stat status = {};
    sConfigNode root;
};

eLoadResult ReadTree(cFileIO& file, struct stat& status, sConfigNode& root)
{
    if (fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxFileSize)
        return eLoadResult::Unreadable;
    _typebuf<unsigned char> bytes(status.st_size);
    if (!file.ReadExact(bytes.data, bytes.Size()))
        return eLoadResult::Unreadable;
    return DecodeSettings(bytes.Span(), root) ? eLoadResult::Loaded : eLoadResult::Damaged;
}

bool IsLink(const char* path, struct stat& status)
{
    return lstat(path, &status) == 0 && S_ISLNK(status.st_mode);
}

// Under the save's lock: what the file holds now.
bool ReadOldFile(const char* path, sOldFile& old)
{
    if (IsLink(path, old.status)) {
        old.state = eOldFile::Link;
        return true;
    }
    // Opened for writing only to learn whether we may replace it.
    cFileIO file;
    if (!file.OpenRegular(path, kFileReadWrite))
        return false;
    const eLoadResult result = ReadTree(file, old.status, old.root);
    old.state = result == eLoadResult::Loaded ? eOldFile::Sound : eOldFile::Damaged;
    return result != eLoadResult::Unreadable;
}

// A link's target is not ours to copy: the new file gets what a new settings file gets.
bool GiveOwnerAndMode(const cFileIO& file, const sOldFile& old)
{
    if (old.state == eOldFile::Link)
        return fchmod(file.Descriptor(), cFileIO::kNewFilePermissions) == 0;
    // Owners cannot hand a file to a group that they are not in, which must not keep them from saving it.
    const bool ownerKept =
        fchown(file.Descriptor(), old.status.st_uid, old.status.st_gid) == 0 || old.status.st_uid == geteuid();
    return ownerKept && fchmod(file.Descriptor(), old.status.st_mode & ACCESSPERMS) == 0;
}

bool WriteReplacement(const char* path, const _typebuf<unsigned char>& bytes, const sOldFile& old)
{
    // Only the holder of the lock uses this name, so what has it now was left by a crash.
    RemoveFile(path);
    cFileIO file;
    if (!file.CreateExclusive(path, kFileWrite, S_IRUSR | S_IWUSR))
        return false;
    return GiveOwnerAndMode(file, old) && file.WriteExact(bytes.data, bytes.Size()) && file.Sync();
}

// A damaged file by a second name rather than a rename, so that there is no moment without a file at the path. A link
// is moved aside, itself and not what it names.
bool KeepDamagedFile(const char* path, eOldFile state)
{
    for (unsigned number = 1;; ++number) {
        const std::string aside = SideFilePath(path, "damaged-" + std::to_string(number));
        if (state == eOldFile::Link && renameat2(AT_FDCWD, path, AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (state == eOldFile::Damaged && linkat(AT_FDCWD, path, AT_FDCWD, aside.c_str(), 0) == 0)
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

// Under the save's lock.
bool ReplaceFile(const char* path, const sConfigNode& root, const sOldFile& old)
{
    _typebuf<unsigned char> bytes;
    if (!EncodeSettings(root, bytes) || bytes.count > kMaxFileSize)
        return false;
    const std::string replacement = SideFilePath(path, "new");
    if (WriteReplacement(replacement.c_str(), bytes, old) &&
        (old.state == eOldFile::Sound || KeepDamagedFile(path, old.state)) && RenameFile(replacement.c_str(), path))
        return SyncFolderOf(path);
    RemoveFile(replacement.c_str());
    return false;
}

} // namespace

std::optional<sFileStamp> StampOfFile(const char* path)
{
    struct stat status;
    if (lstat(path, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)))
        return std::nullopt;
    return StampOf(status);
}

bool IsSettingsFileName(std::string_view name)
{
    return !name.starts_with(kSideFilePrefix);
}

// Written whole under another name first, so that a reader never sees the file half made.
bool CreateSettingsFile(const char* path)
{
    const cNoCancellation noCancellation;
    _typebuf<unsigned char> bytes;
    cSaveTurn turn;
    if (!EncodeSettings(sConfigNode(), bytes) || !turn.Take(path))
        return false;
    const std::string replacement = SideFilePath(path, "new");
    RemoveFile(replacement.c_str());
    cFileIO file;
    bool created = file.CreateExclusive(replacement.c_str(), kFileWrite) && file.WriteExact(bytes.data, bytes.Size());
    created = created && linkat(AT_FDCWD, replacement.c_str(), AT_FDCWD, path, 0) == 0;
    RemoveFile(replacement.c_str());
    return created;
}

sLoadedSettings LoadSettingsFile(const char* path)
{
    sLoadedSettings loaded;
    cFileIO file;
    struct stat status;
    if (IsLink(path, status))
        loaded.result = eLoadResult::Damaged;
    else if (file.OpenRegular(path, kFileRead))
        loaded.result = ReadTree(file, status, loaded.root);
    if (loaded.result != eLoadResult::Unreadable)
        loaded.stamp = StampOf(status);
    return loaded;
}

void RemoveInterruptedSaves(const char* folder)
{
    // A save makes its lock file before its replacement, and removes the replacement before the lock file, so a save
    // that was cut short leaves both. A replacement without a lock file beside it is another writer's, which saves
    // never are.
    constexpr std::string_view kLockSuffix = ".lock";
    std::vector<std::string> names;
    if (DIR* const listing = folder ? opendir(folder) : nullptr) {
        while (const dirent* const entry = readdir(listing)) {
            std::string_view name = entry->d_name;
            if (!name.starts_with(kSideFilePrefix))
                continue;
            name.remove_prefix(kSideFilePrefix.size());
            if (name.ends_with(kLockSuffix) && name.size() > kLockSuffix.size())
                names.emplace_back(name.substr(0, name.size() - kLockSuffix.size()));
        }
        closedir(listing);
    }
    const cNoCancellation noCancellation;
    for (const std::string& name : names) {
        const std::string path = std::string(folder) + '/' + name;
        if (cSaveTurn turn; IsSettingsFileName(name) && turn.Take(path.c_str()))
            RemoveFile(SideFilePath(path, "new").c_str());
    }
}

bool SaveSettingsFile(const char* path, const sConfigNode& root)
{
    const cNoCancellation noCancellation;
    cSaveTurn turn;
    sOldFile old;
    return turn.Take(path) && ReadOldFile(path, old) && ReplaceFile(path, root, old);
}

bool SaveSettingsChanges(const char* path, const sConfigNode& loaded, const sConfigNode& wanted, sConfigNode& written)
{
    const cNoCancellation noCancellation;
    cSaveTurn turn;
    sOldFile old;
    if (!turn.Take(path) || !ReadOldFile(path, old))
        return false;
    // Read again under the lock: another process may have saved since this tree was loaded. Of a damaged file, our
    // whole tree is better than the part before the damage.
    if (old.state == eOldFile::Sound)
        ApplyChanges(loaded, wanted, old.root);
    else
        old.root = CopyOfTree(wanted);
    if (!ReplaceFile(path, old.root, old))
        return false;
    written = std::move(old.root);
    return true;
}
