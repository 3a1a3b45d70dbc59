#include "app/core/uninstall/remove_manager.h"

#include "app/core/app_settings.h"
#include "app/core/installed_files.h"
#include "app/core/self/manager_entry.h"
#include "package/manager_program.h"
#include "system/files/file_system.h"

eRemovalResult DeleteManagerFiles(const char* programPath)
{
    const bool installed = GetPathType(kManagerProgramPath) != ePathType::None;
    if (!installed)
        DeleteFileIfRegular(programPath);
    else if (!RemoveFileAndEmptyFolders(kManagerProgramPath))
        return eRemovalResult::CannotDelete;

    // The keys name the entry of the last install, which may never have come to exist; the manager's entries of other
    // languages are found by what they start. Another package's entry of the same name stays.
    std::vector<std::string> entries = FindManagerEntries();
    if (_guardchar<char> shortcut; AppSettings() && AppSettings()->GetString(kManagerShortcutKey, shortcut))
        entries.emplace_back(shortcut.Text());
    for (const std::string& entry : entries)
        if (IsManagerEntry(entry.c_str()))
            RemoveFileAndEmptyFolders(entry.c_str());
    return installed ? eRemovalResult::Removed : eRemovalResult::NotInstalled;
}
