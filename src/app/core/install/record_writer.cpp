#include "app/core/install/record_writer.h"

#include "app/core/app_settings.h"
#include "app/core/installed_records.h"
#include "base/text/date_time.h"
#include "package/desktop/software_registry.h"
#include "package/manager_program.h"
#include "system/files/file_system.h"
#include "system/settings/full_config.h"

namespace {

// A setter that fails makes the store's next save fail, so no result is looked at here.
class cFieldWriter
{
public:
    cFieldWriter(cApplicationConfig& store, const char* baseKey) : m_store(store), m_prefix(std::string(baseKey) + '/')
    {}

    void U16(const char* field, uint16_t value) { m_store.SetU16((m_prefix + field).c_str(), value); }
    void U32(const char* field, uint32_t value) { m_store.SetU32((m_prefix + field).c_str(), value); }
    void U64(const char* field, uint64_t value) { m_store.SetU64((m_prefix + field).c_str(), value); }
    void Text(const std::string& field, const char* text)
    {
        m_store.SetString((m_prefix + field).c_str(), text ? text : "");
    }
    void Text(const char* field, uint32_t index, const char* text) { Text(field + std::to_string(index), text); }

    void List(const sRecordList& list, const _chainlist<_guardchar<char>>& paths)
    {
        U32(list.countField, paths.Count());
        for (uint32_t index = 0; const _guardchar<char>& path : paths)
            Text(list.itemField, index++, path.text);
    }

private:
    cApplicationConfig& m_store;
    std::string m_prefix;
};

_chainlist<_guardchar<char>> ListFiles(const cInstallContext& context, const sRecordExtras& extras)
{
    _chainlist<_guardchar<char>> paths;
    for (const sVUZUVInstallItem& item : context.installItems)
        paths.Append(item.target);
    for (const _guardchar<char>& path : extras.undeletedFiles)
        paths.Append(path);
    return paths;
}

void WriteMadeFolders(const tMadeFolders& folders, cFieldWriter& fields)
{
    fields.U32(kMadeFolders.countField, static_cast<uint32_t>(folders.size()));
    for (uint32_t index = 0; const sMadeFolder& folder : folders) {
        fields.Text(kMadeFolders.itemField, index, folder.path.c_str());
        fields.Text(kMadeFolderIdentityField, index++, folder.identity.c_str());
    }
}

void WriteLaunchers(const cInstallContext& context, cFieldWriter& fields)
{
    _chainlist<sVUZUVRunItem> items;
    context.GetPlacedRunItems(items);
    for (uint32_t index = 0; const sVUZUVRunItem& item : items) {
        if (item.program.IsEmpty() || item.label.IsEmpty())
            continue;
        const std::string program = item.program.Text();
        const std::string command = item.arguments.IsEmpty() ? program : '"' + program + "\" " + item.arguments.text;
        fields.Text(kLauncherNameField, index, item.label.text);
        fields.Text(kLauncherCommandField, index++, command.c_str());
    }
}

bool SaveInStore(const cInstallContext& context, const sRecordExtras& extras, cApplicationConfig& store, bool perUser)
{
    const cInstalledRecord record(context.codename.text);
    store.DeleteKey(record.BaseKey());
    WriteInstalledRecord(context, extras, store, record.BaseKey());
    if (!extras.managerShortcut.IsNull())
        store.SetString(kManagerShortcutKey, extras.managerShortcut.text);
    store.SetString(kManagerPathKey, kManagerProgramPath);
    if (!store.SaveAll()) {
        store.ReloadAll();
        return false;
    }
    if (GetPathType(kManagerProgramPath) == ePathType::File)
        RegisterInstalledSoftware(kManagerProgramPath, context, perUser);
    return true;
}

} // namespace

void WriteInstalledRecord(const cInstallContext& context, const sRecordExtras& extras, cApplicationConfig& store,
                          const char* baseKey)
{
    cFieldWriter fields(store, baseKey);
    fields.U64(kVersionField, context.GetVersion());
    fields.U16(kLanguageField, context.GetLanguage());
    store.SetU16(kCurrentLanguageKey, context.GetLanguage());
    fields.Text(kFolderField, context.GetTargetFolder());
    fields.Text(kNameField, context.GetString(kNameKey));
    fields.Text(kUpdatesUrlField, context.GetUpdatesUrl());
    fields.Text(kSupportUrlField, context.GetSupportUrl());
    fields.Text(kPublisherUrlField, context.GetPublishUrl());
    if (_guardchar<char> icon; context.GetPlacedIconPath(icon) && !icon.IsEmpty())
        fields.Text(kIconField, icon.text);
    fields.U32(kInstallTimeField, context.journal.installTime ? context.journal.installTime : NowSeconds());
    fields.List(kRecordedFiles, ListFiles(context, extras));
    fields.List(kRecordedShortcuts, context.newShortcuts);
    WriteLaunchers(context, fields);
    if (extras.madeFolders)
        WriteMadeFolders(*extras.madeFolders, fields);
}

bool SaveInstalledRecord(const cInstallContext& context, const sRecordExtras& extras)
{
    auto* const both = dynamic_cast<cWIAppFullConfig*>(AppSettings());
    if (!both)
        return AppSettings() && SaveInStore(context, extras, *AppSettings(), true);

    // The other store's record goes only once the new one is safe. A user's own would hide the shared one, key by key,
    // so a shared record that is upgraded is replaced there or not at all.
    const cInstalledRecord record(context.codename.text);
    const bool upgradesShared = record.IsShared();
    if (SaveInStore(context, extras, both->GetSharedConfig(), false))
        return record.DeleteFrom(both->GetUserConfig());
    return !upgradesShared && SaveInStore(context, extras, both->GetUserConfig(), true);
}
