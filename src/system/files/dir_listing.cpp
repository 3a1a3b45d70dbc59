/*
 * Holds a list of entries and looks them up by index. Read fills it by examining each name in an
 * open folder, while Assign takes ready entries and clears the folder path. The path and time
 * lookups join that stored path with the entry's name.
 */
#include "system/files/dir_listing.h"

#include "system/files/open_folder.h"
#include "system/files/paths.h"

#include <fcntl.h>
#include <sys/stat.h>

bool cDirListing::Read(const char* folder, bool plainOnly)
{
    // The text may belong to one of the entries.
    _guardchar<char> path = folder;
    Clear();
    if (GetPathType(path.Text()) != ePathType::Directory)
        return false;
    m_path = std::move(path);

    cOpenFolder open(AT_FDCWD, m_path.Text(), true);
    while (const char* const name = open.NextName()) {
        struct stat status;
        // The name is resolved against the open folder, and flag 0 follows links, so a link whose
        // target is missing is skipped.
        if (fstatat(open.Descriptor(), name, &status, 0) != 0)
            continue;
        const ePathType type = PathTypeOfMode(status.st_mode);
        if (plainOnly && type != ePathType::File && type != ePathType::Directory)
            continue;
        m_entries.push_back({.name = name,
                             .size = static_cast<uint64_t>(status.st_size),
                             .type = type,
                             .hidden = name[0] == '.',
                             .modified = LocalDateTimeOf(status.st_mtime)});
    }
    // A failure can end the loop midway, so the entries read until then are dropped.
    if (open.HasFailed())
        Clear();
    return !open.HasFailed();
}

void cDirListing::Assign(std::vector<sDirListingEntry> entries)
{
    m_path.Clear();
    m_entries = std::move(entries);
}

bool cDirListing::Clear()
{
    m_entries.clear();
    return true;
}

const sDirListingEntry* cDirListing::GetEntry(int index) const
{
    return index >= 0 && index < GetCount() ? &m_entries[index] : nullptr;
}

bool cDirListing::GetEntryPath(int index, _guardchar<char>& path) const
{
    // An index out of range leaves the caller's path as it was.
    const sDirListingEntry* const entry = GetEntry(index);
    if (entry)
        path = JoinPath(GetPath(), entry->name.Text());
    return entry != nullptr;
}

bool cDirListing::GetEntryFileTimes(int index, sFileTimes& times) const
{
    _guardchar<char> path;
    return GetEntryPath(index, path) && GetFileTimes(path.Text(), times);
}
