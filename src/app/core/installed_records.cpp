#include "app/core/installed_records.h"

#include "app/core/app_settings.h"
#include "app/core/self/version.h"
#include "base/ordtree.h"
#include "base/str_key.h"
#include "package/codename.h"
#include "package/desktop/software_registry.h"
#include "system/files/file_system.h"
#include "system/settings/full_config.h"

#include <unistd.h>

namespace {

using NameSet = _ordtree<cStrKey, bool>;

NameSet ChildrenOf(const char* key)
{
    NameSet names;
    const auto add = [](const char* name, void* set) { return (*static_cast<NameSet*>(set))[name] = true; };
    if (cApplicationConfig* const settings = AppSettings())
        settings->EnumChildren(key, add, &names);
    return names;
}

bool QueryRegistry(const char* codename, sSoftwareRegistration& registration, _guardchar<char>* command,
                   _guardchar<char>* displayName)
{
    return std::ranges::any_of(kRegistryViews, [&](int view) {
        return QueryInstalledSoftware(codename, registration, command, displayName, view);
    });
}

bool IsWritableStore(const cWIAppConfig& store)
{
    const char* const folder = store.Folder();
    return folder && *folder && access(folder, W_OK) == 0;
}

} // namespace

cInstalledRecord::cInstalledRecord(const char* codename)
{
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

_chainlist<_guardchar<char>> cInstalledRecord::GetExistingFiles(const sRecordList& list) const
{
    const uint64_t count = std::min<uint64_t>(GetInteger(list.countField).value_or(0), ChildrenOf(BaseKey()).Count());
    _chainlist<_guardchar<char>> paths;
    for (uint64_t index = 0; index < count; ++index)
        if (const auto path = GetString(list.itemField, index); GetPathType(path.Text()) == ePathType::File)
            paths.Append(path);
    return paths;
}

bool cInstalledRecord::Delete() const
{
    cApplicationConfig* const settings = AppSettings();
    if (m_base.empty() || !settings)
        return false;
    auto* const both = dynamic_cast<cWIAppFullConfig*>(settings);
    if (!both)
        return DeleteFrom(*settings);
    const bool ownRecord = both->GetUserConfig().Exists(BaseKey());
    const bool goneForUser = DeleteFrom(both->GetUserConfig());
    if (ownRecord && !IsWritableStore(both->GetSharedConfig()))
        return goneForUser;
    return DeleteFrom(both->GetSharedConfig()) && goneForUser;
}

bool cInstalledRecord::IsShared() const
{
    auto* const both = dynamic_cast<cWIAppFullConfig*>(AppSettings());
    return both && !m_base.empty() && !both->GetUserConfig().Exists(BaseKey()) &&
           both->GetSharedConfig().Exists(BaseKey());
}

bool cInstalledRecord::DeleteFrom(cApplicationConfig& store) const
{
    if (!store.Exists(BaseKey()) || (store.DeleteKey(BaseKey()) && store.SaveAll()))
        return true;
    store.ReloadAll();
    return false;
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
    return std::ranges::any_of(ListRecordedPackages(), HasVersionRecord, &_guardchar<char>::Text);
}

bool QueryInstalledUninstallCommand(const char* codename, uint32_t& majorVersion, _guardchar<char>& command)
{
    if (!IsValidCodename(codename))
        return false;
    _guardchar<char> manager;
    const auto version = cInstalledRecord(codename).GetInteger(kVersionField);
    if (version && AppSettings()->GetString(kManagerPathKey, manager) &&
        GetPathType(manager.Text()) == ePathType::File) {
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
    return !displayName.IsNull() || QueryRegistry(codename, registration, nullptr, &displayName);
}
