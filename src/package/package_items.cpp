// Turns a package's entries into the items that the installer works with.
#include "package/package.h"
#include "system/files/paths.h"
#include "system/files/process_views.h"
#include "system/threads/job.h"

namespace {

// Picks the entries that fit this build and the current language and resolves their string keys
// and folders during the call, so a list fetched before SetLanguage keeps the earlier language's
// texts. The menu, install and run getters empty the caller's list, then append until a required
// text or folder is missing. The two target searches answer the other way round: true means that
// an offending file was found, and an entry whose folder has no text is passed over.
bool IsForThisBuild(const sPkgInstallEntry& entry)
{
    return Is64BitBuild() ? entry.x64 : entry.x32;
}

bool IsForLanguage(const sPkgInstallEntry& entry, int language)
{
    // An entry that names no language belongs to all of them. Without the test for an empty list,
    // the search would find nothing and drop it.
    return entry.languages.IsEmpty() || std::ranges::find(entry.languages, language) != entry.languages.end();
}

} // namespace

bool cVUZUVFile::GetMenuItems(_chainlist<sVUZUVMenuItem>& items) const
{
    items.Clear();
    for (const sPkgMenuEntry& entry : m_menuEntries) {
        sVUZUVMenuItem item;
        item.name = GetString(entry.nameKey.text);
        if (item.name.IsNull() || !ResolvePath(entry.icon, item.icon) || !ResolvePath(entry.program, item.program))
            return false;
        // Arguments and comment may be missing: unlike a missing name, their null does not fail
        // the call.
        item.arguments = GetString(entry.argumentsKey.text);
        item.comment = GetString(entry.commentKey.text);
        // Only the lowest bit counts: a flag of 3 sets this as 1 does, and 2 does not.
        item.asRoot = entry.flag & 1;
        items.Append(std::move(item));
    }
    return true;
}

bool cVUZUVFile::GetInstallItems(_chainlist<sVUZUVInstallItem>& items) const
{
    items.Clear();
    for (const sPkgInstallEntry& entry : m_installEntries) {
        if (!IsForThisBuild(entry) || !IsForLanguage(entry, m_language))
            continue;
        sVUZUVInstallItem item;
        if (!ResolvePath(entry.target, item.target))
            return false;
        item.block = entry.block;
        item.mode = entry.mode;
        item.setUserId = entry.setUserId;
        GetFileDigest(entry.block, item.digest);
        items.Append(std::move(item));
    }
    return true;
}

bool cVUZUVFile::FindTargetOfNoOnePlace(_guardchar<char>& path) const
{
    const char* const targetFolder = GetString(kTargetFolderKey);
    if (targetFolder && !IsFolderOfOnePlace(targetFolder)) {
        path = targetFolder;
        return true;
    }
    cProcessViewFolders views;
    for (const sPkgInstallEntry& entry : m_installEntries) {
        if (!IsForThisBuild(entry) || !IsForLanguage(entry, m_language))
            continue;
        if (!targetFolder && IsTargetFolderRef(entry.target.folder.text))
            continue;
        // A folder without a text makes the package unusable, which fetching its items tells.
        _guardchar<char> target;
        if (!ResolvePath(entry.target, target))
            continue;
        // ResolvePath has just succeeded, so a folder key has a text here; an entry without a key
        // counts as having an empty folder.
        const char* const folder = entry.target.folder.IsEmpty() ? "" : GetString(entry.target.folder.text);
        // A record that named it so would name any file for its next reader.
        if (!NamesOnePlace(folder) || IsInProcessViews(target.View()) || views.Contain(target.View()) ||
            views.EndIn(target.View())) {
            path = std::move(target);
            return true;
        }
    }
    return false;
}

bool cVUZUVFile::FindTargetOfNoFile(_guardchar<char>& path) const
{
    for (const sPkgInstallEntry& entry : m_installEntries) {
        if (!IsForThisBuild(entry) || !IsForLanguage(entry, m_language))
            continue;
        const char* const folder = entry.target.folder.IsEmpty() ? "" : GetString(entry.target.folder.text);
        if (folder && !NamesAFile(folder, entry.target.path.View())) {
            ResolvePath(entry.target, path);
            return true;
        }
    }
    return false;
}

bool cVUZUVFile::GetRunItems(_chainlist<sVUZUVRunItem>& items) const
{
    items.Clear();
    for (const sPkgRunEntry& entry : m_runEntries) {
        sVUZUVRunItem item;
        item.label = GetString(entry.labelKey.text);
        if (item.label.IsNull() || !ResolvePath(entry.program, item.program))
            return false;
        item.arguments = GetString(entry.argumentsKey.text);
        item.checked = entry.checked;
        items.Append(std::move(item));
    }
    return true;
}

bool cVUZUVFile::GetDeprecates(_chainlist<sVUZUVDeprecateItem>& items) const
{
    // No text or folder has to be looked up, so the entries are copied as they are and the call
    // cannot fail.
    items = m_deprecates;
    return true;
}

bool cVUZUVFile::GetSettings(_chainlist<sPkgSettingsEntry>& items) const
{
    items = m_settings;
    return true;
}

uint64_t cVUZUVFile::GetInstallSize(uint64_t clusterSize) const
{
    // A cluster size of 0 becomes 1, which avoids a division by zero and leaves sizes unrounded.
    // With 4096, a block of 4097 bytes counts as (4097 + 4095) / 4096 * 4096 = 8192.
    const uint64_t unit = std::max<uint64_t>(clusterSize, 1);
    uint64_t total = 0;
    for (const sPkgInstallEntry& entry : m_installEntries)
        if (IsForThisBuild(entry))
            total += (GetBlockSize(m_blocks, entry.block) + unit - 1) / unit * unit;
    return total;
}
