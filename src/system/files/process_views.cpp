#include "system/files/process_views.h"

#include "system/files/file_system.h"
#include "system/files/paths.h"
#include "system/io/safe_fd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/magic.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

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

// A name that can't be reached may have been a folder when the path was written, as its text takes it: the ".." that
// leave it lead back to the folder that held it. Takes those names off the pending ones, and tells whether they do.
bool LeaveTheGoneFolder(std::vector<std::string>& pending)
{
    for (int depth = 1; depth > 0; pending.pop_back()) {
        if (pending.empty())
            return false;
        if (pending.back() == "..")
            --depth;
        else if (pending.back() != ".")
            ++depth;
    }
    return true;
}

// Walks a path as the kernel does from the folder `start`, following each link, and tells whether it comes into a
// folder of a /proc file system on its way. Below a name that can't be reached nothing is made, but a ".." may lead out
// again.
bool WalksIntoProcessViews(int start, std::string_view path)
{
    std::vector<std::string> pending;
    PushNames(path, pending);
    cSafeFD folder(AboveStandardStreams(IsAbsolutePath(path) ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                                             : openat(start, ".", O_PATH | O_DIRECTORY | O_CLOEXEC)));
    for (int links = 0; folder.IsValid();) {
        if (IsProcessView(folder))
            return true;
        if (pending.empty())
            return false;
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == ".")
            continue;
        cSafeFD entry(AboveStandardStreams(openat(folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)));
        struct stat status;
        if (!entry.IsValid() || fstat(entry.Get(), &status) != 0) {
            if (LeaveTheGoneFolder(pending))
                continue;
            return false;
        }
        if (!S_ISLNK(status.st_mode)) {
            folder.Attach(entry.Release());
            continue;
        }
        const std::string target = LinkTarget(entry);
        if (target.empty() || ++links > kMostLinksInAPath)
            return false;
        PushNames(target, pending);
        if (target.starts_with('/'))
            folder.Attach(AboveStandardStreams(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)));
    }
    return false;
}

// The path with its "." and ".." taken as its text takes them, as a folder that a ".." leaves may have been another
// when the path was written.
std::string ResolvedText(std::string_view path)
{
    std::string text;
    for (const std::string_view name : ResolvedNames(path))
        (text += '/') += name;
    return text.empty() ? "/" : text;
}

bool WalksIntoProcessViews(std::string_view path)
{
    return WalksIntoProcessViews(AT_FDCWD, path);
}

// Of the entry that the last name gives, where the kernel leads now: in a folder of a /proc file system, or a link that
// leads into one, or a mount of one.
bool EntryLiesInProcessViews(std::string_view path)
{
    const std::string folder(FolderOf(path));
    const std::string name(LastNameOf(path));
    cSafeFD holder(AboveStandardStreams(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)));
    if (!holder.IsValid() || name.empty())
        return false;
    if (IsProcessView(holder))
        return true;
    cSafeFD entry(AboveStandardStreams(openat(holder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)));
    struct stat status;
    if (!entry.IsValid() || fstat(entry.Get(), &status) != 0)
        return false;
    if (!S_ISLNK(status.st_mode))
        return IsProcessView(entry);
    const std::string target = LinkTarget(entry);
    return !target.empty() && WalksIntoProcessViews(holder.Get(), target);
}

struct sCloseListing {
    void operator()(DIR* listing) const { closedir(listing); }
};

// A mount point as the mount list spells it, with a blank, a tab, a line break or a backslash as three octal digits.
std::string UnescapedMountPoint(std::string_view text)
{
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    std::string point;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\\' && text.size() - at > 3 && std::ranges::all_of(text.substr(at + 1, 3), isOctal)) {
            point += static_cast<char>((text[at + 1] - '0') * 64 + (text[at + 2] - '0') * 8 + (text[at + 3] - '0'));
            at += 3;
        } else {
            point += text[at];
        }
    }
    return point;
}

// Of a line of the mount list, whose fields hold no blank: the fifth field.
std::string_view PointOfMount(std::string_view line)
{
    size_t begin = 0;
    for (int field = 0; field < 4 && begin != line.npos; ++field)
        if ((begin = line.find(' ', begin)) != line.npos)
            ++begin;
    return begin == line.npos ? std::string_view() : line.substr(begin, line.find(' ', begin) - begin);
}

// The first field after a lone "-".
std::string_view TypeOfMount(std::string_view line)
{
    const size_t separator = line.find(" - ");
    if (separator == line.npos)
        return {};
    const std::string_view rest = line.substr(separator + 3);
    return rest.substr(0, rest.find(' '));
}

// Where the /proc file systems that this process sees are mounted, by the folder that holds each mount point and its
// name there, sorted; none where the list can't be read.
std::optional<std::vector<sMountInFolder>> ProcMounts()
{
    std::ifstream list("/proc/self/mountinfo");
    if (!list)
        return std::nullopt;
    std::vector<sMountInFolder> mounts;
    for (std::string line; std::getline(list, line);) {
        if (TypeOfMount(line) != "proc")
            continue;
        const std::string point = UnescapedMountPoint(PointOfMount(line));
        const size_t slash = point.rfind('/');
        struct stat folder;
        if (slash != point.npos && stat(slash == 0 ? "/" : point.substr(0, slash).c_str(), &folder) == 0)
            mounts.push_back({folder.st_dev, folder.st_ino, point.substr(slash + 1)});
    }
    std::ranges::sort(mounts);
    return mounts;
}

} // namespace

bool LeadsIntoProcessViews(const char* path)
{
    const std::string_view text = path ? path : "";
    if (IsInProcessViews(text) || WalksIntoProcessViews(text))
        return true;
    // Only a ".." may be taken otherwise by the text than by the kernel.
    return IsAbsolutePath(text) && HasDotDotName(text) && WalksIntoProcessViews(ResolvedText(text));
}

bool LastNameLiesInProcessViews(std::string_view path)
{
    return IsProcessViewEntry(path) || EntryLiesInProcessViews(path);
}

bool IsFolderOfOnePlace(const char* folder)
{
    return folder && NamesOnePlace(folder) && !LeadsIntoProcessViews(folder);
}

bool NamesOneFileFromEveryProcess(std::string_view path, cProcessViewFolders& views)
{
    return NamesOneFile(path) && !views.Contain(path) && !views.EndIn(path);
}

bool LeadsThroughAGoneFolder(std::string_view path)
{
    return HasDotDotName(path) && GetPathType(std::string(FolderOf(path)).c_str()) != ePathType::Directory;
}

bool IsActionablePath(std::string_view path, cProcessViewFolders& views)
{
    return NamesOneFileFromEveryProcess(path, views) && !LeadsThroughAGoneFolder(path);
}

sListedName WhatAListedPathNames(std::string_view path, cProcessViewFolders& views)
{
    if (IsActionablePath(path, views))
        return {sListedName::eKind::OneFile, {}};
    const std::string_view name = LastNameOf(path);
    if (name.empty() || name == "." || name == ".." || views.EndIn(path))
        return {sListedName::eKind::AnyFile, {}};
    return {sListedName::eKind::EachFileOfItsName, std::string(name)};
}

bool cProcessViewFolders::Contain(std::string_view path)
{
    const std::string_view folder = FolderOf(path);
    if (m_last && folder == m_last->first)
        return m_last->second;
    const bool leadsInto = LeadsInto(std::string(folder));
    m_last.emplace(folder, leadsInto);
    return leadsInto;
}

bool cProcessViewFolders::EndIn(std::string_view path)
{
    if (Contain(path) || IsProcessViewEntry(path))
        return LastNameLiesInProcessViews(path);
    // The folder is no view of a process: only a link there, or a mount on the entry, can lead into one.
    const std::string_view name = LastNameOf(path);
    if (name.empty())
        return false;
    const sEntries& entries = EntriesOf(path.substr(0, path.size() - name.size()));
    if (entries.state == sEntries::eState::Missing)
        return false;
    if (entries.state != sEntries::eState::Listed)
        return LeadsAsAnEntry(path);
    if (std::ranges::binary_search(entries.mayLead, name))
        return LastNameLiesInProcessViews(path);
    return std::ranges::binary_search(entries.procMounts, name);
}

// One look at the entry itself, where its folder's listing tells nothing.
bool cProcessViewFolders::LeadsAsAnEntry(std::string_view path)
{
    struct stat status;
    const std::string text(path);
    if (lstat(text.c_str(), &status) != 0)
        return false;
    struct stat folder;
    const std::string holder(path.substr(0, path.size() - LastNameOf(path).size()));
    const bool mounted = stat(holder.empty() ? "." : holder.c_str(), &folder) != 0 || folder.st_dev != status.st_dev;
    return (S_ISLNK(status.st_mode) || mounted) && LastNameLiesInProcessViews(path);
}

// Of the folder that ends in '/', or of the one that we run in where it is empty.
const cProcessViewFolders::sEntries& cProcessViewFolders::EntriesOf(std::string_view folder)
{
    if (m_lastEntries && m_lastEntries->first == folder)
        return *m_lastEntries->second;
    const std::string text(folder.empty() ? "." : folder);
    sEntries& entries = m_entries[cStrKey(text)];
    if (entries.state == sEntries::eState::Unread)
        ListEntries(text, entries);
    m_lastEntries.emplace(folder, &entries);
    return entries;
}

void cProcessViewFolders::ListEntries(const std::string& folder, sEntries& entries)
{
    if (!m_procMounts)
        m_procMounts = ProcMounts();
    const int descriptor = AboveStandardStreams(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor < 0) {
        entries.state = errno == ENOENT || errno == ENOTDIR ? sEntries::eState::Missing : sEntries::eState::Unreadable;
        return;
    }
    // Without the mount list, each entry is looked at.
    if (!m_procMounts) {
        close(descriptor);
        entries.state = sEntries::eState::Unreadable;
        return;
    }
    // Takes the descriptor over.
    const std::unique_ptr<DIR, sCloseListing> listing(fdopendir(descriptor));
    struct stat status;
    if (!listing || fstat(descriptor, &status) != 0) {
        if (!listing)
            close(descriptor);
        entries.state = sEntries::eState::Unreadable;
        return;
    }
    for (const dirent* entry; (entry = readdir(listing.get()));)
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            entries.mayLead.emplace_back(entry->d_name);
    std::ranges::sort(entries.mayLead);
    for (const sMountInFolder& mount : *m_procMounts)
        if (mount.device == status.st_dev && mount.inode == status.st_ino)
            entries.procMounts.push_back(mount.name);
    entries.state = sEntries::eState::Listed;
}

bool cProcessViewFolders::LeadsInto(const std::string& folder)
{
    const cStrKey key(folder);
    if (const bool* const known = m_folders.Find(key))
        return *known;
    const size_t slash = folder.rfind('/');
    const std::string_view name = slash == folder.npos ? "" : std::string_view(folder).substr(slash + 1);
    bool leadsInto = false;
    // A long one is walked as a whole, which takes no stack for each of its names, and so is one with a ".", whose ".."
    // its text may take otherwise than the kernel.
    if (name.empty() || folder.size() > PATH_MAX || !NamesOnePlace(folder))
        leadsInto = LeadsIntoProcessViews(folder.c_str());
    else
        leadsInto = LeadsInto(slash == 0 ? "/" : folder.substr(0, slash)) || EntryLeadsInto(folder.c_str());
    m_folders[key] = leadsInto;
    return leadsInto;
}
