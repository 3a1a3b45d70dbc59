#include "system/files/file_system.h"

#include "system/files/open_folder.h"
#include "system/files/paths.h"
#include "system/io/file_io.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr mode_t kFolderPermissions = 0775;
constexpr mode_t kSetuidExecutable = 04555;

ePathType TypeAt(int folder, const char* path, int flags)
{
    struct stat status;
    return path && fstatat(folder, path, &status, flags) == 0 ? PathTypeOfMode(status.st_mode) : ePathType::None;
}

bool Grants(const char* path, int right)
{
    return path && access(path, right) == 0;
}

bool RemoveDirectoryAt(int parent, const char* name)
{
    return unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// Works through descriptors, so that swapping a folder for a link meanwhile can't lead it out of the tree.
bool DeleteAt(int parent, const char* name, bool keepGoing)
{
    const ePathType type = TypeAt(parent, name, AT_SYMLINK_NOFOLLOW);
    if (type == ePathType::File || type == ePathType::Link)
        return unlinkat(parent, name, 0) == 0;
    if (type != ePathType::Directory)
        return false;

    // Some file systems skip entries when a folder changes while it is read.
    cOpenFolder folder(parent, name, false);
    std::vector<std::string> entries;
    while (const char* const entry = folder.NextName())
        entries.emplace_back(entry);
    for (const std::string& entry : entries)
        if (!DeleteAt(folder.Descriptor(), entry.c_str(), keepGoing) && !keepGoing)
            return false;
    return RemoveDirectoryAt(parent, name);
}

// The first test keeps devices from being opened, the second one sees what was really opened.
bool OpenRegularFile(const char* path, cSafeFD& file)
{
    if (GetOwnPathType(path) != ePathType::File)
        return false;
    file.Attach(AboveStandardStreams(open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)));
    return TypeAt(file.Get(), "", AT_EMPTY_PATH) == ePathType::File;
}

} // namespace

ePathType PathTypeOfMode(uint32_t modeBits)
{
    switch (modeBits & S_IFMT) {
    case S_IFREG:
        return ePathType::File;
    case S_IFDIR:
        return ePathType::Directory;
    case S_IFLNK:
        return ePathType::Link;
    case S_IFBLK:
        return ePathType::BlockDevice;
    case S_IFCHR:
        return ePathType::CharacterDevice;
    case S_IFSOCK:
        return ePathType::Socket;
    default:
        return ePathType::Other;
    }
}

ePathType GetPathType(const char* path)
{
    return TypeAt(AT_FDCWD, path, 0);
}

ePathType GetOwnPathType(const char* path)
{
    return TypeAt(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW);
}

unsigned GetAccessMask(const char* path)
{
    if (!Grants(path, F_OK))
        return kAccessMissing;
    return (IsReadablePath(path) ? kAccessRead : 0) | (IsWritablePath(path) ? kAccessWrite : 0) |
           (IsExecutablePath(path) ? kAccessExecute : 0);
}

bool IsReadablePath(const char* path)
{
    return Grants(path, R_OK);
}

bool IsWritablePath(const char* path)
{
    return Grants(path, W_OK);
}

bool IsExecutablePath(const char* path)
{
    return Grants(path, X_OK);
}

bool MakeDirectory(const char* path)
{
    return path && (mkdir(path, kFolderPermissions) == 0 || GetPathType(path) == ePathType::Directory);
}

bool MakeNewDirectory(const char* path)
{
    return path && mkdir(path, kFolderPermissions) == 0;
}

bool SetNewFolderPermissions(const char* path, unsigned permissions)
{
    const cSafeFD folder(AboveStandardStreams(open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)));
    struct stat status;
    return folder.IsValid() && fstat(folder.Get(), &status) == 0 && status.st_uid == geteuid() &&
           fchmod(folder.Get(), permissions) == 0;
}

bool MakeDirectoryTree(const char* path)
{
    if (const ePathType type = GetPathType(path); type != ePathType::None)
        return type == ePathType::Directory;
    _guardchar<char> parent;
    if (!GetParentPath(path, parent) || std::strlen(path) >= PATH_MAX)
        return false;
    return (parent.IsEmpty() || MakeDirectoryTree(parent.Text())) && MakeDirectory(path);
}

bool RemoveDirectory(const char* path)
{
    return path && RemoveDirectoryAt(AT_FDCWD, path);
}

bool DeleteTree(const char* path, bool keepGoing)
{
    // With a final '/' the system would follow a link.
    std::string name = path ? path : "";
    name.erase(name.find_last_not_of('/') + 1);
    return DeleteAt(AT_FDCWD, name.c_str(), keepGoing);
}

bool MovePath(const char* oldPath, const char* newPath)
{
    return RenameFile(oldPath, newPath);
}

bool IsDirectoryEmpty(const char* path)
{
    cOpenFolder folder(AT_FDCWD, path, true);
    while (const char* const name = folder.NextName())
        if (TypeAt(folder.Descriptor(), name, AT_SYMLINK_NOFOLLOW) != ePathType::None)
            return false;
    return !folder.HasFailed();
}

bool SetFileModeDigits(const char* path, unsigned owner, unsigned group, unsigned other)
{
    const mode_t mode = (owner & 0xFF) * 64 + (group & 0xFF) * 8 + (other & 0xFF);
    cSafeFD file;
    return OpenRegularFile(path, file) && fchmod(file.Get(), mode) == 0;
}

bool MakeSetuidRootExecutable(const char* path, bool takeOwnership)
{
    cSafeFD file;
    return OpenRegularFile(path, file) && (!takeOwnership || fchown(file.Get(), 0, 0) == 0) &&
           fchmod(file.Get(), kSetuidExecutable) == 0;
}

bool GetDiskSpace(const char* path, uint64_t& total, uint64_t& available)
{
    struct statfs status;
    if (!path || statfs(path, &status) != 0)
        return false;
    total = static_cast<uint64_t>(status.f_bsize) * status.f_blocks;
    available = static_cast<uint64_t>(status.f_bsize) * status.f_bavail;
    return true;
}
