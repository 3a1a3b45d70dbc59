#include "app/core/own_paths.h"

#include "app/core/app_settings.h"
#include "app/core/installed_records.h"
#include "system/files/paths.h"
#include "system/files/process_views.h"
#include "system/settings/full_config.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ranges>

namespace {

// Kept, as they outlive the store's node that they are read from.
std::vector<std::string> NamesOf(std::string_view path)
{
    const std::vector<std::string_view> names = ResolvedNames(path);
    return {names.begin(), names.end()};
}

// What a path of another record gives of its file's names, where the place of that file can't be told from here: all
// of them, with those that a ".." takes away left out, or those below the process view that it leads into by its text,
// a link or a mount. Nothing where the place can be told.
std::vector<std::string> UnanchoredNamesOf(std::string_view path, cProcessViewFolders& views)
{
    if (!IsAbsolutePath(path))
        return NamesOf(path);
    if (std::optional<std::vector<std::string>> below = NamesBelowProcessViews(path, views))
        return std::move(*below);
    return LeadsThroughAGoneFolder(path) ? NamesOf(path) : std::vector<std::string>();
}

bool EndsWith(const std::vector<std::string>& names, const std::vector<std::string>& tail)
{
    return names.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), names.rbegin());
}

// The path with its folder's links resolved, or empty where the folder can't be reached.
std::string ResolvedPath(std::string_view path)
{
    const size_t slash = path.rfind('/');
    char folder[PATH_MAX];
    if (slash == path.npos || !realpath(std::string(path.substr(0, slash + 1)).c_str(), folder))
        return {};
    return std::string(folder) + '/' + std::string(path.substr(slash + 1));
}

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
                if (std::vector<std::string> names = UnanchoredNamesOf(path, views); !names.empty())
                    unanchored.push_back({std::move(names), other.Text()});
                else if (IsAbsolutePath(path))
                    listed.push_back(places.Of(path));
            }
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
    cApplicationConfig* const settings = AppSettings();
    if (auto* const both = dynamic_cast<cWIAppFullConfig*>(settings)) {
        AddOtherRecords(both->GetSharedConfig(), m_codename, m_places, m_views, listed, m_unanchored);
        AddOtherRecords(both->GetUserConfig(), m_codename, m_places, m_views, listed, m_unanchored);
    } else if (auto* const one = dynamic_cast<cWIAppConfig*>(settings)) {
        AddOtherRecords(*one, m_codename, m_places, m_views, listed, m_unanchored);
    }
    std::ranges::sort(listed);
}

sListing cOtherPackagesPaths::WhoLists(std::string_view path) const
{
    if (!m_listed)
        Read();
    if (std::ranges::binary_search(*m_listed, m_places.Of(path)))
        return {sListing::eBy::Surely, {}};
    if (const std::string* const codename = FindUnanchoredEnd(path))
        return {sListing::eBy::Perhaps, *codename};
    return {};
}

// Spelled either way, with or without the links of its folder.
const std::string* cOtherPackagesPaths::FindUnanchoredEnd(std::string_view path) const
{
    if (m_unanchored.empty())
        return nullptr;
    const std::vector<std::string> spellings[] = {NamesOf(path), NamesOf(ResolvedPath(path))};
    for (const sUnanchored& other : m_unanchored)
        for (const std::vector<std::string>& names : spellings)
            if (EndsWith(names, other.names))
                return &other.codename;
    return nullptr;
}

void cOtherPackagesPaths::LookAgain()
{
    m_listed.reset();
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
