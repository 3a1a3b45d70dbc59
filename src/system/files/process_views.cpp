#include "system/files/process_views.h"

#include "system/files/file_system.h"
#include "system/files/paths.h"
#include "system/io/safe_fd.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <iterator>
#include <linux/magic.h>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

// As many as the kernel follows in one path.
constexpr int kMostLinks = 40;
// Of the root folder of every /proc file system.
constexpr ino_t kProcessViewsRootInode = 1;

bool IsProcessView(const cSafeFD& entry)
{
    struct statfs system;
    return fstatfs(entry.Get(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// Pushed so that the first name is taken first.
void PushNames(std::string_view path, std::vector<std::string>& pending)
{
    for (size_t end = path.size(); end > 0;) {
        const size_t slash = path.rfind('/', end - 1);
        const size_t begin = slash == path.npos ? 0 : slash + 1;
        if (end > begin)
            pending.emplace_back(path.substr(begin, end - begin));
        end = slash == path.npos ? 0 : slash;
    }
}

std::string LinkTarget(const cSafeFD& link)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlinkat(link.Get(), "", target.data(), target.size());
    target.resize(length > 0 ? length : 0);
    return target;
}

// Of an entry in a folder that leads into no process views: a link leads where its target does, and anything else only
// where it holds a /proc file system itself.
bool EntryLeadsInto(const char* path)
{
    struct stat status;
    if (lstat(path, &status) != 0)
        return false;
    if (S_ISLNK(status.st_mode))
        return LeadsIntoProcessViews(path);
    struct statfs system;
    return statfs(path, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// Where a walk of a path, as the kernel resolves it, comes into a folder of a /proc file system: whether that is the
// root of the file system, wherever it is mounted, and the names left to walk from there, in their order.
struct sWayIntoProcessViews {
    bool atTheirRoot = false;
    std::vector<std::string> namesLeft;
};

sWayIntoProcessViews WayInto(const cSafeFD& folder, std::vector<std::string>& pending)
{
    struct stat status;
    sWayIntoProcessViews way;
    way.atTheirRoot = fstat(folder.Get(), &status) == 0 && status.st_ino == kProcessViewsRootInode;
    way.namesLeft.assign(std::make_move_iterator(pending.rbegin()), std::make_move_iterator(pending.rend()));
    return way;
}

// Each link is followed as the kernel follows it; a name that can't be reached ends the walk, as nothing that is made
// there is made below such a folder.
std::optional<sWayIntoProcessViews> WalkIntoProcessViews(const char* path)
{
    std::vector<std::string> pending;
    PushNames(path ? path : "", pending);
    const char* const start = path && *path == '/' ? "/" : ".";
    cSafeFD folder(AboveStandardStreams(open(start, O_PATH | O_DIRECTORY | O_CLOEXEC)));
    for (int links = 0; folder.IsValid() && !pending.empty();) {
        if (IsProcessView(folder))
            return WayInto(folder, pending);
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == ".")
            continue;
        cSafeFD entry(AboveStandardStreams(openat(folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)));
        struct stat status;
        if (!entry.IsValid() || fstat(entry.Get(), &status) != 0)
            return std::nullopt;
        if (!S_ISLNK(status.st_mode)) {
            folder.Attach(entry.Release());
            continue;
        }
        const std::string target = LinkTarget(entry);
        if (target.empty() || ++links > kMostLinks)
            return std::nullopt;
        PushNames(target, pending);
        if (target.starts_with('/'))
            folder.Attach(AboveStandardStreams(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)));
    }
    if (folder.IsValid() && IsProcessView(folder))
        return WayInto(folder, pending);
    return std::nullopt;
}

// Of the names of a path in the process views, from "proc" or "dev" on, those below the folder that each process sees
// as its own there: its working folder, root, or an open descriptor's folder. Without such a folder, the names below
// the process.
std::vector<std::string> NamesBelowOwnFolder(const std::vector<std::string_view>& names)
{
    static constexpr std::string_view kOwnFolders[] = {"cwd", "root"};
    size_t first = 0;
    const auto skip = [&](size_t count) { first = std::min(names.size(), first + count); };
    const auto at = [&](size_t index) { return index < names.size() ? names[index] : ""; };
    if (at(0) == "dev") {
        skip(at(1) == "fd" ? 3 : 2);
    } else {
        skip(2); // "proc" and the process
        if (at(first) == "task")
            skip(2);
        if (std::ranges::find(kOwnFolders, at(first)) != std::end(kOwnFolders))
            skip(1);
        else if (at(first) == "fd")
            skip(2);
    }
    return {names.begin() + static_cast<std::ptrdiff_t>(first), names.end()};
}

// Of a path whose folder leads into the process views by its links or mounts: the way in is taken as the path's
// text would have spelt it from the root of /proc. One that comes in below that root, as through a mount of one
// process's folder, can't be placed in it: of that, only the file's own name is sure.
std::vector<std::string> NamesBelowOwnFolderOfTheWay(std::string_view path)
{
    const size_t slash = path.rfind('/');
    const std::string folder(slash == 0 ? "/" : path.substr(0, slash));
    const std::string_view name = path.substr(slash + 1);
    const std::optional<sWayIntoProcessViews> way = WalkIntoProcessViews(folder.c_str());
    if (!way || !way->atTheirRoot)
        return name.empty() ? std::vector<std::string>() : std::vector<std::string>{std::string(name)};
    std::string spelt = "/proc";
    for (const std::string& left : way->namesLeft)
        spelt += '/' + left;
    spelt += '/';
    spelt += name;
    return NamesBelowOwnFolder(ResolvedNames(spelt));
}

} // namespace

bool LeadsIntoProcessViews(const char* path)
{
    return WalkIntoProcessViews(path).has_value();
}

bool IsFolderOfOnePlace(const char* folder)
{
    return folder && NamesOnePlace(folder) && !LeadsIntoProcessViews(folder);
}

bool NamesOneFileFromEveryProcess(std::string_view path, cProcessViewFolders& views)
{
    return NamesOneFile(path) && !views.Contain(path);
}

bool LeadsThroughAGoneFolder(std::string_view path)
{
    if (!HasDotDotName(path))
        return false;
    _guardchar<char> folder;
    if (!GetParentPath(std::string(path).c_str(), folder))
        return false;
    return GetPathType(folder.IsEmpty() ? "/" : folder.Text()) != ePathType::Directory;
}

std::optional<std::vector<std::string>> NamesBelowProcessViews(std::string_view path, cProcessViewFolders& views)
{
    // A relative path leads wherever the folder that it is taken in does, which is another question.
    if (!IsAbsolutePath(path) || NamesOneFileFromEveryProcess(path, views))
        return std::nullopt;
    if (IsInProcessViews(path))
        return NamesBelowOwnFolder(ResolvedNames(path));
    return NamesBelowOwnFolderOfTheWay(path);
}

bool IsActionablePath(std::string_view path, cProcessViewFolders& views)
{
    return NamesOneFileFromEveryProcess(path, views) && !LeadsThroughAGoneFolder(path);
}

bool cProcessViewFolders::Contain(std::string_view path)
{
    const size_t slash = path.rfind('/');
    const std::string_view folder = slash == 0 ? "/" : path.substr(0, slash == path.npos ? 0 : slash);
    if (m_last && folder == m_last->first)
        return m_last->second;
    const bool leadsInto = LeadsInto(std::string(folder));
    m_last.emplace(folder, leadsInto);
    return leadsInto;
}

bool cProcessViewFolders::LeadsInto(const std::string& folder)
{
    const cStrKey key(folder);
    if (const bool* const known = m_folders.Find(key))
        return *known;
    const size_t slash = folder.rfind('/');
    const std::string_view name = slash == folder.npos ? "" : std::string_view(folder).substr(slash + 1);
    bool leadsInto = false;
    // A long one is walked as a whole, which takes no stack for each of its names.
    if (name.empty() || name == "." || name == ".." || folder.size() > PATH_MAX)
        leadsInto = LeadsIntoProcessViews(folder.c_str());
    else
        leadsInto = LeadsInto(slash == 0 ? "/" : folder.substr(0, slash)) || EntryLeadsInto(folder.c_str());
    m_folders[key] = leadsInto;
    return leadsInto;
}
