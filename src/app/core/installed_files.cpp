#include "app/core/installed_files.h"

#include "base/text/numbers.h"
#include "net/crypto/random_pool.h"
#include "system/files/file_system.h"
#include "system/files/paths.h"
#include "system/files/places.h"
#include "system/io/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr mode_t kPublicFolderPermissions = 0755;
constexpr size_t kRandomNameBytes = 8;

// A standard folder is one of these, or one of kStandardNames in one of these.
constexpr std::string_view kStandardParents[] = {"",           "/etc", "/usr", "/usr/local", "/usr/local/share",
                                                 "/usr/share", "/var"};
constexpr std::string_view kStandardNames[] = {
    "applications", "bin",   "cache", "doc",     "etc",   "fonts", "games", "home",  "icons", "include",
    "lib",          "lib32", "lib64", "libexec", "local", "log",   "man",   "media", "mnt",   "opt",
    "pixmaps",      "root",  "run",   "sbin",    "share", "spool", "src",   "srv",   "tmp",
};

// Cuts the last name off, with the slashes before it. False when there is nothing above the path.
bool CutToParent(std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == path.npos || path == "/")
        return false;
    const size_t last = path.find_last_not_of('/', slash);
    path.resize(last == path.npos ? 1 : last + 1);
    return true;
}

// Empty when the path leads nowhere.
std::string RealPathOf(const char* path)
{
    char real[PATH_MAX];
    return path && realpath(path, real) ? real : "";
}

bool IsStandardFolder(const std::string& folder)
{
    const auto isAmong = [](const auto& texts, std::string_view text) { return std::ranges::count(texts, text) != 0; };
    const size_t slash = folder.rfind('/');
    _guardchar<char> home;
    return isAmong(kStandardParents, folder) ||
           (isAmong(kStandardParents, folder.substr(0, slash)) && isAmong(kStandardNames, folder.substr(slash + 1))) ||
           (GetHomeDirectory(home) && folder == RealPathOf(home.Text()));
}

// Whether the folder, which a removal left empty, goes too: one in the install folder, and that folder itself unless
// the caller keeps it.
bool IsEmptiedFolderToRemove(const std::string& folder, const std::string& top, bool withInstallFolder)
{
    if (!(folder + '/').starts_with(top + '/'))
        return false;
    if (folder == top && !withInstallFolder)
        return false;
    return !IsStandardFolder(folder);
}

void RemoveEmptyFoldersAbove(std::string path, const char* installFolder, bool withInstallFolder = true)
{
    // One that names no one place would be taken in the folder that we run in, or as this process sees itself.
    if (!installFolder || !NamesOnePlace(installFolder))
        return;
    const std::string top = RealPathOf(installFolder);
    while (!top.empty() && CutToParent(path)) {
        const std::string folder = RealPathOf(path.c_str());
        // A folder that is gone was just removed under another spelling, as "bin/." is.
        if (folder.empty())
            continue;
        if (!IsEmptiedFolderToRemove(folder, top, withInstallFolder) ||
            GetOwnPathType(path.c_str()) != ePathType::Directory || !RemoveDirectory(folder.c_str()))
            return;
    }
}

// Another install may make one of these folders at the same time: it is ours only if our own call made it. Each that we
// make gets the same mode whatever the umask, as the programs in it are for every user. Who may write the folder above
// may put something else in its place meanwhile, which is then refused.
bool MakeFolderTree(const std::string& folder, _chainlist<_guardchar<char>>* made)
{
    std::vector<std::string> missing;
    for (std::string next = folder; GetOwnPathType(next.c_str()) == ePathType::None;) {
        missing.push_back(next);
        if (!CutToParent(next))
            break;
    }
    for (auto missingFolder = missing.rbegin(); missingFolder != missing.rend(); ++missingFolder) {
        const char* const path = missingFolder->c_str();
        if (MakeNewDirectory(path)) {
            if (!SetNewFolderPermissions(path, kPublicFolderPermissions))
                return false;
            if (made)
                made->Append(_guardchar<char>(path));
        } else if (GetPathType(path) != ePathType::Directory) {
            return false;
        }
    }
    return GetPathType(folder.c_str()) == ePathType::Directory;
}

} // namespace

_guardchar<char> TemporaryPathOf(const char* path)
{
    return _guardchar<char>(std::string(path) + ".tmp");
}

_guardchar<char> BackupPathOf(const char* path)
{
    return _guardchar<char>(std::string(path) + ".bkp");
}

namespace {

// The random part of a name beside a path, and what follows it.
size_t BesideTailSize(std::string_view suffix)
{
    return 1 + 2 * kRandomNameBytes + suffix.size();
}

// How much of a name is kept before the tail: all of it, where the whole fits in a name.
size_t KeptNameSize(std::string_view name, size_t tailSize)
{
    size_t end = name.size();
    if (end > NAME_MAX - tailSize) {
        end = NAME_MAX - tailSize;
        // Not within a letter of UTF-8.
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
    }
    return end;
}

} // namespace

bool RandomPathBeside(std::string_view path, std::string_view suffix, std::string& besidePath)
{
    unsigned char random[kRandomNameBytes];
    if (!GetRandomBytes(random))
        return false;
    const std::string tail = "." + LowerHexText(random) + std::string(suffix);
    const size_t nameStart = path.rfind('/') + 1;
    const size_t nameSize = KeptNameSize(path.substr(nameStart), tail.size());
    besidePath = std::string(path.substr(0, nameStart + nameSize)) + tail;
    return true;
}

bool IsRandomNameBeside(std::string_view name, std::string_view besideName, std::string_view suffix)
{
    const std::string_view kept = besideName.substr(0, KeptNameSize(besideName, BesideTailSize(suffix)));
    if (name.size() != kept.size() + BesideTailSize(suffix) || !name.starts_with(kept) || !name.ends_with(suffix))
        return false;
    const std::string_view random = name.substr(kept.size(), 1 + 2 * kRandomNameBytes);
    return random.front() == '.' && random.find_first_not_of("0123456789abcdef", 1) == random.npos;
}

bool WriteNewFile(const char* path, std::string_view bytes, unsigned permissions)
{
    cFileIO file;
    if (!file.CreateExclusive(path, kFileWrite, permissions))
        return false;
    if (file.WriteExact(bytes.data(), static_cast<uint32_t>(bytes.size())) && file.Sync() && file.CloseChecked())
        return true;
    RemoveFile(path);
    return false;
}

std::optional<sFileIdentity> IdentityOf(const char* path)
{
    struct stat status;
    if (stat(path, &status) != 0)
        return std::nullopt;
    return sFileIdentity{status.st_dev, status.st_ino};
}

namespace {

std::string IdentityTextOf(const struct stat& status, mode_t type)
{
    if ((status.st_mode & S_IFMT) != type)
        return {};
    return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino);
}

// Where statx is missing, as under an old kernel or emulator, the device and inode must do.
std::string IdentityTextOf(int folder, const char* path, int flags, mode_t type = S_IFREG)
{
    struct statx status;
    if (statx(folder, path, flags | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &status) != 0) {
        struct stat fallback;
        const bool found =
            *path ? fstatat(folder, path, &fallback, AT_SYMLINK_NOFOLLOW) == 0 : fstat(folder, &fallback) == 0;
        return found ? IdentityTextOf(fallback, type) : std::string();
    }
    if ((status.stx_mode & S_IFMT) != type)
        return {};
    std::string text =
        std::to_string(makedev(status.stx_dev_major, status.stx_dev_minor)) + ':' + std::to_string(status.stx_ino);
    if (status.stx_mask & STATX_BTIME)
        text += ':' + std::to_string(status.stx_btime.tv_sec) + '.' + std::to_string(status.stx_btime.tv_nsec);
    return text;
}

} // namespace

std::string FileIdentityText(const char* path)
{
    return *path ? IdentityTextOf(AT_FDCWD, path, 0) : std::string();
}

std::string FileIdentityText(int descriptor)
{
    return IdentityTextOf(descriptor, "", AT_EMPTY_PATH);
}

std::string FolderIdentityText(const char* path)
{
    return *path ? IdentityTextOf(AT_FDCWD, path, 0, S_IFDIR) : std::string();
}

bool IsSameFile(std::string_view noted, std::string_view now)
{
    if (noted.empty() || now.empty())
        return false;
    if (noted == now)
        return true;
    const bool withoutBirthTime = std::ranges::count(noted, ':') == 1;
    return withoutBirthTime && now.starts_with(noted) && now[noted.size()] == ':';
}

eCreatable CheckCreatablePath(const char* path)
{
    if (!path || GetPathType(path) != ePathType::None)
        return eCreatable::Invalid;
    for (std::string ancestor = path; CutToParent(ancestor);) {
        const ePathType type = GetPathType(ancestor.c_str());
        if (type == ePathType::Directory)
            return IsWritablePath(ancestor.c_str()) ? eCreatable::Yes : eCreatable::NotWritable;
        if (type != ePathType::None)
            return eCreatable::BelowNonFolder;
    }
    return eCreatable::Invalid;
}

bool MakeDirectories(const char* path)
{
    return path && MakeFolderTree(path, nullptr);
}

bool MakeDirectories(const char* path, _chainlist<_guardchar<char>>& made)
{
    return path && MakeFolderTree(path, &made);
}

bool MakeParentDirectories(const char* path)
{
    _guardchar<char> folder;
    return GetParentPath(path, folder) && (folder.IsEmpty() || MakeFolderTree(folder.Text(), nullptr));
}

bool MakeParentDirectories(const char* path, _chainlist<_guardchar<char>>& made)
{
    _guardchar<char> parent;
    return GetParentPath(path, parent) && (parent.IsEmpty() || MakeFolderTree(parent.Text(), &made));
}

void RemoveMadeFolders(const _chainlist<_guardchar<char>>& made)
{
    std::vector<const char*> folders;
    for (const _guardchar<char>& folder : made)
        folders.push_back(folder.Text());
    // rmdir leaves a folder that holds anything.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        rmdir(*folder);
}

bool RenameIfWritable(const char* path, const char* newPath)
{
    return cFileIO().Open(path, kFileWrite) && RenameFile(path, newPath);
}

bool SetAsideIfWritable(const char* path, const char* asidePath)
{
    if (!cFileIO().Open(path, kFileWrite))
        return false;
    // A link at the path is moved, as its second name would be one of the link.
    if (GetOwnPathType(path) == ePathType::File) {
        if (link(path, asidePath) == 0)
            return true;
        // File systems without links refuse with these.
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
            return false;
    }
    return RenameFile(path, asidePath);
}

bool AreOneFile(const char* path, const char* otherPath)
{
    const std::string identity = FileIdentityText(path);
    return !identity.empty() && identity == FileIdentityText(otherPath);
}

bool DeleteFileIfRegular(const char* path)
{
    const ePathType type = GetPathType(path);
    return type == ePathType::None || (type == ePathType::File && RemoveFile(path));
}

bool RemoveEmptyMadeFolder(const char* path)
{
    if (!NamesOnePlace(path) || GetOwnPathType(path) != ePathType::Directory)
        return false;
    const std::string folder = RealPathOf(path);
    return !folder.empty() && !IsStandardFolder(folder) && RemoveDirectory(folder.c_str());
}

bool RemoveFileAndEmptyFolders(const char* path, const char* installFolder)
{
    if (GetPathType(path) == ePathType::None)
        return true;
    if (!DeleteFileIfRegular(path))
        return false;
    RemoveEmptyFoldersAbove(path, installFolder);
    return true;
}

bool RemoveDroppedFile(const char* path, const char* installFolder)
{
    if (GetPathType(path) == ePathType::None)
        return true;
    if (!DeleteFileIfRegular(path))
        return false;
    RemoveEmptyFoldersAbove(path, installFolder, false);
    return true;
}
