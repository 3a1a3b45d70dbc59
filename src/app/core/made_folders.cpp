#include "app/core/made_folders.h"

#include "app/core/installed_files.h"
#include "app/core/installed_records.h"
#include "app/core/own_paths.h"
#include "system/files/direct_path.h"
#include "system/files/file_system.h"
#include "system/files/open_folder.h"
#include "system/settings/folder_config.h"

#include <algorithm>
#include <fcntl.h>
#include <ranges>
#include <set>

namespace {

// The very folder that was made: a folder made after it went may have its inode, but not its birth time.
bool StillStands(const sMadeFolder& folder)
{
    return IsSameFile(folder.identity, FolderIdentityText(folder.path.c_str()));
}

// A folder whose identity is lost can't be told from one made at its path since.
void AddMadeFolder(std::string_view path, std::string_view identity, tMadeFolders& folders)
{
    if (!path.empty() && !identity.empty())
        folders.push_back({std::string(path), std::string(identity)});
}

// Read from the store's nodes, each record once: the getters would count the thousands of fields of a record for each.
void AddMadeFoldersOfOtherRecords(cWIAppConfig& store, std::string_view codename, tMadeFolders& folders)
{
    store.LookAt(kRecordsKey, [&](const sConfigNode& records) {
        for (const auto& [name, record] : records.children) {
            if (name.ToText().View() == codename)
                continue;
            for (uint64_t index = 0, count = ListedCount(record, kMadeFolders); index < count; ++index) {
                const std::string number = std::to_string(index);
                AddMadeFolder(FieldText(record, (kMadeFolders.itemField + number).c_str()),
                              FieldText(record, (kMadeFolderIdentityField + number).c_str()), folders);
            }
        }
    });
}

// Of the records in both stores but the package's own.
tMadeFolders MadeFoldersOfOtherRecords(std::string_view codename)
{
    tMadeFolders folders;
    for (cWIAppConfig* const store : RecordStores())
        AddMadeFoldersOfOtherRecords(*store, codename, folders);
    return folders;
}

bool IsKept(const sMadeFolder& folder, const std::optional<sFileIdentity>& kept)
{
    return kept && IdentityOf(folder.path.c_str()) == kept;
}

// Asked before the other packages' records, which take far longer to read: a folder that holds anything stays anyway.
bool IsEmptyFolder(const sMadeFolder& folder)
{
    cOpenFolder listing(AT_FDCWD, folder.path.c_str(), false);
    return listing.IsOpen() && !listing.NextName() && !listing.HasFailed();
}

} // namespace

std::optional<tMadeFolders> ReadMadeFolders(const cInstalledRecord& record)
{
    const std::optional<uint64_t> count = record.GetInteger(kMadeFolders.countField);
    if (!count)
        return record.Exists() ? std::nullopt : std::optional(tMadeFolders());
    tMadeFolders folders;
    for (uint64_t index = 0, listed = record.CountOf(kMadeFolders); index < listed; ++index) {
        AddMadeFolder(record.GetString(kMadeFolders.itemField, index).View(),
                      record.GetString(kMadeFolderIdentityField, index).View(), folders);
    }
    return folders;
}

tMadeFolders NoteMadeFolders(const _chainlist<_guardchar<char>>& paths)
{
    tMadeFolders folders;
    for (const _guardchar<char>& path : paths) {
        // Spelt with "..", it would stop naming the folder once a folder on its way goes.
        const sDirectPath direct = DirectPathOf(path.View());
        std::string place = direct.found == sDirectPath::eFound::Path ? direct.path : std::string(path.View());
        std::string identity = FolderIdentityText(place.c_str());
        if (!identity.empty())
            folders.push_back({std::move(place), std::move(identity)});
    }
    return folders;
}

tMadeFolders SharedMadeFolders(const char* codename, const std::set<std::string>& folders)
{
    const std::vector<sFileIdentity> onTheWay = FolderIdentitiesOnTheWay(folders);
    tMadeFolders shared;
    for (const sMadeFolder& folder : MadeFoldersOfOtherRecords(codename)) {
        const std::optional<sFileIdentity> identity = IdentityOf(folder.path.c_str());
        if (identity && std::ranges::binary_search(onTheWay, *identity) && StillStands(folder))
            shared.push_back(folder);
    }
    return shared;
}

std::optional<tMadeFolders> MadeFoldersToRecord(const std::optional<tMadeFolders>& installed,
                                                const tMadeFolders& shared, const tMadeFolders& madeNow)
{
    if (!installed)
        return std::nullopt;
    tMadeFolders folders;
    std::set<std::string> paths;
    for (const tMadeFolders* const list : {&*installed, &shared, &madeNow})
        for (const sMadeFolder& folder : *list)
            if (StillStands(folder) && paths.insert(folder.path).second)
                folders.push_back(folder);
    return folders;
}

void RemoveEmptyMadeFolders(const tMadeFolders& folders, const cOtherPackagesPaths& others, const char* kept)
{
    const std::optional<sFileIdentity> keptIdentity = kept ? IdentityOf(kept) : std::nullopt;
    // A folder lies deeper than those on its way, which its direct path names before it.
    const auto depth = [](const sMadeFolder& folder) { return std::ranges::count(folder.path, '/'); };
    tMadeFolders deepestFirst = folders;
    std::ranges::stable_sort(deepestFirst, std::ranges::greater(), depth);
    for (const sMadeFolder& folder : deepestFirst)
        if (StillStands(folder) && !IsKept(folder, keptIdentity) && IsEmptyFolder(folder) &&
            !others.NamesFolder(folder.path.c_str()))
            RemoveEmptyMadeFolder(folder.path.c_str());
}

bool RemoveDroppedFile(const char* path, const char* installFolder, const std::optional<tMadeFolders>& made)
{
    if (made)
        return DeleteFileIfRegular(path);
    return RemoveDroppedFile(path, installFolder);
}
