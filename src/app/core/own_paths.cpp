#include "app/core/own_paths.h"

#include "app/core/installed_records.h"
#include "system/files/paths.h"
#include "system/files/process_views.h"
#include "system/settings/folder_config.h"

#include <algorithm>
#include <ranges>
#include <set>

namespace {

// A record in the user's store hides one of the same package in the machine's, but both name files of that package.
// The store is held while its records are read, and looked at once for all of them.
template <typename Unanchored>
void AddOtherRecords(cWIAppConfig& store, std::string_view codename, cPlaces& places, cProcessViewFolders& views,
                     std::vector<sPlace>& listed, std::vector<Unanchored>& unanchored)
{
    store.LookAt(kRecordsKey, [&](const sConfigNode& records) {
        for (const auto& [name, record] : records.children) {
            const _guardchar<char> other = name.ToText();
            if (other.View() == codename)
                continue;
            for (const std::string_view path : ListedPaths(record, kRecordedFiles)) {
                // Where it names no one file, the place that it leads to now is one of those that it may name.
                if (sListedName named = WhatAListedPathNames(path, views); named.kind == sListedName::eKind::OneFile)
                    listed.push_back(places.Of(path));
                else
                    unanchored.push_back({std::move(named.name), other.Text()});
            }
        }
    });
}

// The install folder of each record but the package's own, and the folder of each file that it lists, as the store
// spells them.
void AddFoldersOfOtherRecords(cWIAppConfig& store, std::string_view codename, std::set<std::string>& folders)
{
    store.LookAt(kRecordsKey, [&](const sConfigNode& records) {
        for (const auto& [name, record] : records.children) {
            if (name.ToText().View() == codename)
                continue;
            if (const std::string_view folder = FieldText(record, kFolderField); !folder.empty())
                folders.emplace(folder);
            for (const std::string_view path : ListedPaths(record, kRecordedFiles))
                folders.emplace(FolderOf(path));
        }
    });
}

} // namespace

std::string PlainPath(std::string path)
{
    for (const std::string_view filler : {"//", "/./"})
        for (size_t at = 0; (at = path.find(filler, at)) != path.npos;)
            path.erase(at, filler.size() - 1);
    return path;
}

sPlace cPlaces::Of(std::string_view path)
{
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == path.npos ? path : path.substr(slash + 1);
    if (slash == path.npos || name.empty() || name == "." || name == "..")
        return {{}, PlainPath(std::string(path))};
    if (const std::optional<sFileIdentity> identity = FolderOf(slash == 0 ? "/" : path.substr(0, slash)))
        return {*identity, std::string(name)};
    return {{}, PlainPath(std::string(path))};
}

std::optional<sFileIdentity> cPlaces::FolderOf(std::string_view folder)
{
    if (folder == m_lastFolder)
        return m_lastIdentity;
    const cStrKey key(folder);
    std::optional<sFileIdentity> identity;
    if (const auto* const known = m_folders.Find(key))
        identity = *known;
    else
        identity = m_folders[key] = IdentityOf(std::string(folder).c_str());
    m_lastFolder = folder;
    m_lastIdentity = identity;
    return identity;
}

void cOtherPackagesPaths::Read() const
{
    std::vector<sPlace>& listed = m_listed.emplace();
    m_unanchored.clear();
    for (cWIAppConfig* const store : RecordStores())
        AddOtherRecords(*store, m_codename, m_places, m_views, listed, m_unanchored);
    std::ranges::sort(listed);
}

sListing cOtherPackagesPaths::WhoLists(std::string_view path) const
{
    if (!m_listed)
        Read();
    if (std::ranges::binary_search(*m_listed, m_places.Of(path)))
        return {sListing::eBy::Surely, {}};
    if (const std::string* const codename = FindUnanchoredName(path))
        return {sListing::eBy::Perhaps, *codename};
    return {};
}

const std::string* cOtherPackagesPaths::FindUnanchoredName(std::string_view path) const
{
    const std::string_view name = LastNameOf(path);
    for (const sUnanchored& other : m_unanchored)
        if (other.name.empty() || other.name == name)
            return &other.codename;
    return nullptr;
}

std::vector<sFileIdentity> FolderIdentitiesOnTheWay(const std::set<std::string>& folders)
{
    std::vector<sFileIdentity> identities;
    std::set<std::string> walked;
    for (const std::string& folder : folders) {
        // One relative to no folder names none that we could tell.
        if (!IsAbsolutePath(folder))
            continue;
        // The folders above one that was walked were walked with it.
        for (std::string at = DirectListedPath(_guardchar<char>(folder.c_str())).Text(); walked.insert(at).second;
             at = std::string(FolderOf(at))) {
            if (const std::optional<sFileIdentity> identity = IdentityOf(at.c_str()))
                identities.push_back(*identity);
            if (at == "/")
                break;
        }
    }
    std::ranges::sort(identities);
    return identities;
}

void cOtherPackagesPaths::ReadNamedFolders() const
{
    std::set<std::string> folders;
    for (cWIAppConfig* const store : RecordStores())
        AddFoldersOfOtherRecords(*store, m_codename, folders);
    m_namedFolders = FolderIdentitiesOnTheWay(folders);
}

bool cOtherPackagesPaths::NamesFolder(const char* folder) const
{
    if (!m_namedFolders)
        ReadNamedFolders();
    const std::optional<sFileIdentity> identity = IdentityOf(folder);
    return identity && std::ranges::binary_search(*m_namedFolders, *identity);
}

void cOtherPackagesPaths::LookAgain()
{
    m_listed.reset();
    m_namedFolders.reset();
    // A folder or a link to one may have been made or replaced meanwhile.
    m_places = cPlaces();
    m_views = cProcessViewFolders();
}

bool cOtherPackagesPaths::NamesOneFile(std::string_view path) const
{
    return NamesOneFileFromEveryProcess(path, m_views);
}

bool IsOwnToChange(const char* path, const std::optional<std::string>& known, const cOtherPackagesPaths& others)
{
    // Taken relative to the folder that we run in, or to this process in the process views, it could name anybody's
    // file.
    if (!others.NamesOneFile(path) || others.Lists(path))
        return false;
    return !known || IsSameFile(*known, FileIdentityText(path));
}
