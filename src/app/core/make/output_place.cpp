#include "app/core/make/output_place.h"

#include "app/core/installed_files.h"
#include "system/files/paths.h"
#include "system/io/file_io.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

std::span<const unsigned char> InstallerHeaderTemplate();

namespace {

constexpr std::string_view kDraftSuffix = ".draft";
// Where make fills in the first number of the script.
constexpr std::string_view kFirstField = "000000000";
// /dev/tty, which stands for the controlling terminal of whoever opens it.
const dev_t kControllingTerminal = makedev(5, 0);

// The kernel follows a link from the folder that holds it, where a link's relative text goes on. Empty for a chain
// without end.
std::string PastDanglingLinks(std::string path)
{
    for (int link = 0; link < kMostLinksInAPath; ++link) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        char text[PATH_MAX];
        const ssize_t size = readlink(path.c_str(), text, sizeof text);
        if (size < 0 || size == sizeof text)
            return {};
        const std::string target(text, size);
        path = IsAbsolutePath(target) ? target : std::string(FolderOf(path)) + '/' + target;
    }
    return {};
}

// A file that begins as the script does, up to the first number that make fills in, is one that make wrote.
bool IsSelfInstaller(const char* path)
{
    const std::string_view script(reinterpret_cast<const char*>(InstallerHeaderTemplate().data()),
                                  InstallerHeaderTemplate().size());
    const std::string_view start = script.substr(0, script.find(kFirstField));
    std::string bytes(start.size(), '\0');
    cFileIO file;
    // It may have become a FIFO since it was looked at, which would hold make until a writer came.
    if (!file.OpenRegularFollowingLinks(path, kFileRead))
        return false;
    return file.ReadExact(bytes.data(), bytes.size()) && bytes == start;
}

std::optional<struct stat> StatusOf(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

bool IsSameInode(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool IsTerminalOfMessages(const struct stat& output, const struct stat& messages)
{
    if (!S_ISCHR(output.st_mode))
        return false;
    // tcgetsid answers only for the controlling terminal.
    return output.st_rdev == messages.st_rdev ||
           (output.st_rdev == kControllingTerminal && tcgetsid(STDOUT_FILENO) != -1);
}

} // namespace

cOutputPlace::cOutputPlace(const char* givenPath) : m_given(givenPath), m_path(givenPath)
{
    m_earlier = StatusOf(m_path);
    if (m_earlier && S_ISREG(m_earlier->st_mode)) {
        // A link to the output stays, and leads to the new one.
        char resolved[PATH_MAX];
        if (realpath(givenPath, resolved))
            m_path = resolved;
    } else if (!m_earlier) {
        m_path = PastDanglingLinks(m_path);
        m_linksWithoutEnd = m_path.empty();
        if (m_linksWithoutEnd)
            m_path = givenPath;
    }
    if (IsWrittenThrough() || m_linksWithoutEnd || !RandomPathBeside(m_path, kDraftSuffix, m_draft))
        return;
    m_folder = StatusOf(Folder());
    m_isOwnFile = m_earlier && IsSelfInstaller(m_path.c_str());
    m_isOwnName = !m_earlier || m_isOwnFile;
}

std::string cOutputPlace::Folder() const
{
    return std::string(FolderOf(m_path));
}

bool cOutputPlace::IsWrittenThrough() const
{
    return m_earlier && !S_ISREG(m_earlier->st_mode) && !S_ISDIR(m_earlier->st_mode);
}

bool cOutputPlace::IsMessageStream() const
{
    struct stat messages;
    if (!m_earlier || fstat(STDOUT_FILENO, &messages) != 0)
        return false;
    if (isatty(STDOUT_FILENO))
        return IsTerminalOfMessages(*m_earlier, messages);
    // Such as /dev/null, which takes both.
    if (S_ISCHR(messages.st_mode))
        return false;
    return IsSameInode(*m_earlier, messages);
}

std::string cOutputPlace::WhyNotReplaceable() const
{
    if (m_linksWithoutEnd)
        return "leads through more links than the system follows";
    // Such as "out/" where no folder out is, which no rename can take.
    if (LastNameOf(m_path).empty())
        return "names no file";
    if (!m_earlier || IsWrittenThrough())
        return {};
    if (S_ISDIR(m_earlier->st_mode))
        return "is a folder";
    struct statx status;
    if (statx(AT_FDCWD, m_path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &status) == 0) {
        const auto has = [&](uint64_t attribute) {
            return (status.stx_attributes_mask & attribute) != 0 && (status.stx_attributes & attribute) != 0;
        };
        if (has(STATX_ATTR_MOUNT_ROOT))
            return "is a mount point, which no other file can replace";
        if (has(STATX_ATTR_IMMUTABLE) || has(STATX_ATTR_APPEND))
            return "is immutable or append-only, and no other file can replace it";
    }
    // In such a folder only the file's owner, the folder's or root may replace a file.
    const uid_t user = geteuid();
    const auto folder = StatusOf(Folder());
    if (folder && (folder->st_mode & S_ISVTX) != 0 && user != 0 && m_earlier->st_uid != user && folder->st_uid != user)
        return "belongs to another user, in a folder where only a file's owner may replace it";
    return {};
}

bool cOutputPlace::IsOwnFile(uint64_t folderDevice, uint64_t folderInode, std::string_view entryName,
                             const char* entryPath) const
{
    if (m_isOwnFile) {
        if (const auto entry = StatusOf(entryPath); entry && IsSameInode(*entry, *m_earlier))
            return true;
    }
    if (!m_folder || folderDevice != m_folder->st_dev || folderInode != m_folder->st_ino)
        return false;
    const std::string_view ownName = LastNameOf(m_path);
    return (m_isOwnName && entryName == ownName) || IsRandomNameBeside(entryName, ownName, kDraftSuffix);
}
