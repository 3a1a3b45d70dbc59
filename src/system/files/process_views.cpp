#include "system/files/process_views.h"

#include "system/files/file_system.h"
#include "system/files/paths.h"
#include "system/io/safe_fd.h"

#include <climits>
#include <fcntl.h>
#include <linux/magic.h>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

// As many as the kernel follows in one path.
constexpr int kMostLinks = 40;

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

} // namespace

bool LeadsIntoProcessViews(const char* path)
{
    std::vector<std::string> pending;
    PushNames(path ? path : "", pending);
    const char* const start = path && *path == '/' ? "/" : ".";
    cSafeFD folder(AboveStandardStreams(open(start, O_PATH | O_DIRECTORY | O_CLOEXEC)));
    for (int links = 0; folder.IsValid() && !pending.empty();) {
        if (IsProcessView(folder))
            return true;
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == ".")
            continue;
        cSafeFD entry(AboveStandardStreams(openat(folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)));
        struct stat status;
        if (!entry.IsValid() || fstat(entry.Get(), &status) != 0)
            return false;
        if (!S_ISLNK(status.st_mode)) {
            folder.Attach(entry.Release());
            continue;
        }
        const std::string target = LinkTarget(entry);
        if (target.empty() || ++links > kMostLinks)
            return false;
        PushNames(target, pending);
        if (target.starts_with('/'))
            folder.Attach(AboveStandardStreams(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)));
    }
    return folder.IsValid() && IsProcessView(folder);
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

bool IsActionablePath(std::string_view path, cProcessViewFolders& views)
{
    return NamesOneFileFromEveryProcess(path, views) && !LeadsThroughAGoneFolder(path);
}

bool cProcessViewFolders::Contain(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return LeadsInto(std::string(slash == 0 ? "/" : path.substr(0, slash == path.npos ? 0 : slash)));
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
