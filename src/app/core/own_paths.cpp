#include "app/core/own_paths.h"

#include "app/core/app_settings.h"
#include "app/core/installed_records.h"
#include "system/settings/full_config.h"

#include <algorithm>

namespace {

// A record in the user's store hides one of the same package in the machine's, but both name files of that package.
// The store is held while its records are read, and looked at once for all of them.
void AddOtherRecords(cWIAppConfig& store, std::string_view codename, cPlaces& places, std::vector<sPlace>& listed)
{
    store.LookAt(kRecordsKey, [&](const sConfigNode& records) {
        for (const auto& [name, record] : records.children)
            if (name.ToText().View() != codename)
                for (const std::string_view path : ListedPaths(record, kRecordedFiles))
                    listed.push_back(places.Of(path));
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
    cApplicationConfig* const settings = AppSettings();
    if (auto* const both = dynamic_cast<cWIAppFullConfig*>(settings)) {
        AddOtherRecords(both->GetSharedConfig(), m_codename, m_places, listed);
        AddOtherRecords(both->GetUserConfig(), m_codename, m_places, listed);
    } else if (auto* const one = dynamic_cast<cWIAppConfig*>(settings)) {
        AddOtherRecords(*one, m_codename, m_places, listed);
    }
    std::ranges::sort(listed);
}

bool cOtherPackagesPaths::Lists(std::string_view path) const
{
    if (!m_listed)
        Read();
    return std::ranges::binary_search(*m_listed, m_places.Of(path));
}

void cOtherPackagesPaths::LookAgain()
{
    m_listed.reset();
    // A folder or a link to one may have been made or replaced meanwhile.
    m_places = cPlaces();
}

bool IsOwnToChange(const char* path, const std::optional<std::string>& known, const cOtherPackagesPaths& others)
{
    if (others.Lists(path))
        return false;
    return !known || IsSameFile(*known, FileIdentityText(path));
}
