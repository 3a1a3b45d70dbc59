/*
 * Reads and edits package records, each a key below "install" whose fields include lists kept as a
 * count and numbered items. The record class reads by key through the application's settings,
 * which may join a user's store and a shared one, while the free functions on nodes read a record
 * as one store holds it. Both bound a list's count by the fields present. Changes are made in each
 * store by itself and saved at once, with a reload after a failed save. Queries about installed
 * packages try the record first and the software registry after it.
 */
#include "app/core/installed_records.h"

#include "app/core/app_settings.h"
#include "app/core/self/version.h"
#include "base/byte_order.h"
#include "base/ordtree.h"
#include "base/str_key.h"
#include "package/codename.h"
#include "package/desktop/software_registry.h"
#include "system/files/direct_path.h"
#include "system/files/file_system.h"
#include "system/files/paths.h"
#include "system/files/process_views.h"
#include "system/settings/full_config.h"

#include <unistd.h>
#include <vector>

namespace {

using NameSet = _ordtree<cStrKey, bool>;

NameSet ChildrenOf(const char* key)
{
    NameSet names;
    // A name met a second time lands on the same entry, so it counts once.
    const auto add = [](const char* name, void* set) { return (*static_cast<NameSet*>(set))[name] = true; };
    if (cApplicationConfig* const settings = AppSettings())
        settings->EnumChildren(key, add, &names);
    return names;
}

bool QueryRegistry(const char* codename, sSoftwareRegistration& registration, _guardchar<char>* command,
                   _guardchar<char>* displayName)
{
    // Stops at the first view that knows the package, so the order of the views decides which
    // registration wins.
    return std::ranges::any_of(kRegistryViews, [&](int view) {
        return QueryInstalledSoftware(codename, registration, command, displayName, view);
    });
}

bool IsWritableStore(const cWIAppConfig& store)
{
    const char* const folder = store.Folder();
    // The folder is tested and not the store's file, since a save puts a replacement file there.
    return folder && *folder && access(folder, W_OK) == 0;
}

// A value as GetInteger reads it, or 0.
uint64_t IntegerOf(const sConfigNode* field)
{
    // The size test also keeps the copy below within its buffer. Shorter values are filled up with
    // zeros: the bytes 2C 01 read as 300.
    if (!field || field->value.IsEmpty() || field->value.Size() > sizeof(uint64_t))
        return 0;
    unsigned char bytes[sizeof(uint64_t)] = {};
    std::ranges::copy(field->value.Span(), bytes);
    return LoadInteger<uint64_t>(bytes, std::endian::little);
}

// A value up to its first zero, as GetString and then Text read it.
std::string_view TextOf(const sConfigNode* field)
{
    if (!field)
        return {};
    const std::string_view text(reinterpret_cast<const char*>(field->value.data), field->value.Size());
    // Without a zero, find gives npos and the whole value is taken. The view points into the node
    // and copies nothing.
    return text.substr(0, text.find('\0'));
}

} // namespace

cInstalledRecord::cInstalledRecord(const char* codename)
{
    // An invalid codename leaves the base empty, which the methods must test for: a field's key
    // would otherwise begin at "/", outside the records.
    if (IsValidCodename(codename))
        m_base = std::string(kRecordsKey) + '/' + codename;
}

bool cInstalledRecord::Exists() const
{
    return !m_base.empty() && AppSettings() && AppSettings()->Exists(BaseKey());
}

std::optional<uint64_t> cInstalledRecord::GetInteger(const char* field) const
{
    uint64_t value = 0;
    if (m_base.empty() || !AppSettings() || !AppSettings()->GetInteger((m_base + '/' + field).c_str(), value))
        return std::nullopt;
    return value;
}

_guardchar<char> cInstalledRecord::GetString(const char* field) const
{
    _guardchar<char> value;
    if (!m_base.empty() && AppSettings())
        AppSettings()->GetString((m_base + '/' + field).c_str(), value);
    return value;
}

_guardchar<char> cInstalledRecord::GetString(const char* field, uint64_t index) const
{
    return GetString((field + std::to_string(index)).c_str());
}

uint64_t cInstalledRecord::CountOf(const sRecordList& list) const
{
    // A count field of 4000000000 in a record with 12 fields gives 12, so a damaged count can't
    // keep a loop running. A list without gaps is never cut, as each item has a field of its own.
    // For an invalid codename the count is 0, whatever the empty key enumerates.
    return std::min<uint64_t>(GetInteger(list.countField).value_or(0), ChildrenOf(BaseKey()).Count());
}

_chainlist<_guardchar<char>> cInstalledRecord::GetExistingFiles(const sRecordList& list) const
{
    _chainlist<_guardchar<char>> paths;
    cProcessViewFolders views;
    // Items that fail the test are left out, so a position in the result need not be the item's
    // number in the record. The test takes the path as recorded; the result holds its direct form.
    for (uint64_t index = 0, count = CountOf(list); index < count; ++index) {
        const _guardchar<char> path = GetString(list.itemField, index);
        if (IsActionablePath(path.View(), views) && GetPathType(path.Text()) == ePathType::File)
            paths.Append(DirectListedPath(path));
    }
    return paths;
}

_guardchar<char> cInstalledRecord::FirstPathBeyondReach() const
{
    cProcessViewFolders views;
    for (const sRecordList& list : {kRecordedFiles, kRecordedShortcuts})
        for (uint64_t index = 0, count = CountOf(list); index < count; ++index)
            if (_guardchar<char> path = GetString(list.itemField, index);
                !path.IsEmpty() && !IsActionablePath(path.View(), views))
                return path;
    return {};
}

bool cInstalledRecord::Delete() const
{
    cApplicationConfig* const settings = AppSettings();
    if (m_base.empty() || !settings)
        return false;
    auto* const both = dynamic_cast<cWIAppFullConfig*>(settings);
    if (!both)
        return DeleteFrom(*settings);
    // Must be asked before the deletion below, after which the answer would be lost.
    const bool ownRecord = both->GetUserConfig().Exists(BaseKey());
    const bool goneForUser = DeleteFrom(both->GetUserConfig());
    // With a record of the user's own, an unwritable shared store is no failure. Without one, the
    // shared deletion is tried anyway, and its failure is reported.
    if (ownRecord && !IsWritableStore(both->GetSharedConfig()))
        return goneForUser;
    // The deletion stands first in the condition, so that it runs even when the user's store
    // failed.
    return DeleteFrom(both->GetSharedConfig()) && goneForUser;
}

bool cInstalledRecord::IsShared() const
{
    // Without settings, or with a single store, the cast gives null and the answer is false.
    auto* const both = dynamic_cast<cWIAppFullConfig*>(AppSettings());
    return both && !m_base.empty() && !both->GetUserConfig().Exists(BaseKey()) &&
           both->GetSharedConfig().Exists(BaseKey());
}

bool cInstalledRecord::DeleteFrom(cApplicationConfig& store) const
{
    // A store without the record counts as done, so a repeated deletion succeeds. After a failure
    // the reload keeps memory from showing a deletion that the disk never got.
    if (!store.Exists(BaseKey()) || (store.DeleteKey(BaseKey()) && store.SaveAll()))
        return true;
    store.ReloadAll();
    return false;
}

bool cInstalledRecord::StopListing(const _chainlist<std::string>& paths) const
{
    cApplicationConfig* const settings = AppSettings();
    if (m_base.empty() || !settings)
        return false;
    _ordtree<cStrKey, bool> stopped;
    for (const std::string& path : paths)
        stopped[path.c_str()] = true;
    auto* const both = dynamic_cast<cWIAppFullConfig*>(settings);
    if (!both)
        return StopListingIn(*settings, stopped);
    const bool user = StopListingIn(both->GetUserConfig(), stopped);
    return StopListingIn(both->GetSharedConfig(), stopped) && user;
}

// The list is numbered anew without the paths, and the fields past its new end go.
bool cInstalledRecord::StopListingIn(cApplicationConfig& store, const _ordtree<cStrKey, bool>& paths) const
{
    // Leaving here also keeps the writes below from creating a record in a store that had none.
    if (!store.Exists(BaseKey()))
        return true;
    const auto field = [this](const char* name) { return m_base + '/' + name; };
    uint64_t count = 0;
    store.GetInteger(field(kRecordedFiles.countField).c_str(), count);
    NameSet fields;
    const auto add = [](const char* name, void* set) { return (*static_cast<NameSet*>(set))[name] = true; };
    store.EnumChildren(BaseKey(), add, &fields);
    // Bounded by this store's own fields; CountOf would read through the joined settings.
    count = std::min<uint64_t>(count, fields.Count());
    // Everything is read before anything is written, since the new numbering overwrites the old
    // fields. A missing item is kept as a gap and written back as an empty text.
    std::vector<_guardchar<char>> kept;
    for (uint64_t index = 0; index < count; ++index) {
        _guardchar<char> path;
        store.GetString(field((kRecordedFiles.itemField + std::to_string(index)).c_str()).c_str(), path);
        // The paths may be the direct ones of what an earlier version recorded.
        if (path.IsNull() || !(paths.Contains(path.Text()) || paths.Contains(DirectListedPath(path).Text())))
            kept.push_back(std::move(path));
    }
    // Nothing matched, so the store is neither changed nor saved.
    if (kept.size() == count)
        return true;
    // With four files and the second one dropped, file1 takes the text of file2, file2 that of
    // file3, file3 is deleted and the count becomes 3.
    for (uint64_t index = 0; index < count; ++index) {
        const std::string key = field((kRecordedFiles.itemField + std::to_string(index)).c_str());
        if (index < kept.size())
            store.SetString(key.c_str(), kept[index].Text() ? kept[index].Text() : "");
        else
            store.DeleteKey(key.c_str());
    }
    store.SetU32(field(kRecordedFiles.countField).c_str(), static_cast<uint32_t>(kept.size()));
    if (store.SaveAll())
        return true;
    store.ReloadAll();
    return false;
}

uint64_t ListedCount(const sConfigNode& record, const sRecordList& list)
{
    // A missing count, or one wider than eight bytes, reads as 0 and gives an empty list.
    return std::min<uint64_t>(IntegerOf(record.children.Find(list.countField)), record.children.Count());
}

std::vector<std::string_view> ListedPaths(const sConfigNode& record, const sRecordList& list)
{
    const uint64_t count = ListedCount(record, list);
    std::vector<std::string_view> paths;
    for (uint64_t index = 0; index < count; ++index) {
        const std::string field = list.itemField + std::to_string(index);
        if (const std::string_view path = TextOf(record.children.Find(field.c_str())); !path.empty())
            paths.emplace_back(path);
    }
    return paths;
}

std::vector<cWIAppConfig*> RecordStores()
{
    cApplicationConfig* const settings = AppSettings();
    if (auto* const both = dynamic_cast<cWIAppFullConfig*>(settings))
        return {&both->GetSharedConfig(), &both->GetUserConfig()};
    if (auto* const one = dynamic_cast<cWIAppConfig*>(settings))
        return {one};
    return {};
}

std::string_view FieldText(const sConfigNode& record, const char* field)
{
    return TextOf(record.children.Find(field));
}

_guardchar<char> DirectListedPath(const _guardchar<char>& path)
{
    const std::string_view text = path.View();
    // A cheap test that spares most paths the lookup. It also lets through hidden names such as
    // "/home/.x", which merely costs a lookup.
    if (text.find("/.") == text.npos && text.find("//") == text.npos)
        return path;
    const sDirectPath direct = DirectPathOf(text);
    // Where no direct path is found, the recorded spelling is returned, so the caller still has a
    // text to compare.
    return direct.found == sDirectPath::eFound::Path ? _guardchar<char>(direct.path.c_str()) : path;
}

_chainlist<_guardchar<char>> ListRecordedPackages()
{
    _chainlist<_guardchar<char>> codenames;
    for (const auto& name : ChildrenOf(kRecordsKey))
        if (!name.key.IsEmpty())
            codenames.Append(name.key.ToText());
    return codenames;
}

bool HasVersionRecord(const char* codename)
{
    return cInstalledRecord(codename).GetInteger(kVersionField).has_value();
}

bool AnyPackageInstalled()
{
    // A name below "install" without a version doesn't count as a package.
    return std::ranges::any_of(ListRecordedPackages(), HasVersionRecord, &_guardchar<char>::Text);
}

bool QueryInstalledUninstallCommand(const char* codename, uint32_t& majorVersion, _guardchar<char>& command)
{
    if (!IsValidCodename(codename))
        return false;
    _guardchar<char> manager;
    const auto version = cInstalledRecord(codename).GetInteger(kVersionField);
    // A version was read, so the settings exist and need no test here. When the manager's path is
    // missing or names no file, the registry is asked instead.
    if (version && AppSettings()->GetString(kManagerPathKey, manager) &&
        GetPathType(manager.Text()) == ePathType::File) {
        // The quotes keep a manager path with spaces in one piece, as in "/opt/my apps/manager"
        // uninstall "abc".
        command = '"' + std::string(manager.View()) + "\" uninstall \"" + codename + '"';
        majorVersion = MajorVersionOf(*version);
        return true;
    }

    sSoftwareRegistration registration;
    if (!QueryRegistry(codename, registration, &command, nullptr))
        return false;
    majorVersion = registration.version[0];
    return true;
}

bool QueryInstalledDisplayName(const char* codename, _guardchar<char>& displayName)
{
    if (!IsValidCodename(codename))
        return false;
    displayName = cInstalledRecord(codename).GetString(kNameField);
    sSoftwareRegistration registration;
    // Only a null name leads to the registry. The caller's text has been overwritten by then, even
    // if the result is false.
    return !displayName.IsNull() || QueryRegistry(codename, registration, nullptr, &displayName);
}
