#include "app/core/uninstall/remove_manager.h"

#include "app/core/app_settings.h"
#include "app/core/installed_files.h"
#include "package/manager_program.h"
#include "system/files/file_system.h"

eRemovalResult DeleteManagerFiles(const char* programPath)
{
    const bool installed = GetPathType(kManagerProgramPath) != ePathType::None;
    if (!installed)
        DeleteFileIfRegular(programPath);
    else if (!RemoveFileAndEmptyFolders(kManagerProgramPath))
        return eRemovalResult::CannotDelete;

    if (_guardchar<char> shortcut; AppSettings() && AppSettings()->GetString(kManagerShortcutKey, shortcut))
        RemoveFileAndEmptyFolders(shortcut.Text());
    return installed ? eRemovalResult::Removed : eRemovalResult::NotInstalled;
}
