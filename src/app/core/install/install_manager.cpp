#include "app/core/install/install_manager.h"

#include "app/core/app_settings.h"
#include "app/core/installed_files.h"
#include "app/core/self/own_program.h"
#include "app/core/self/version.h"
#include "package/desktop/desktop_entry.h"
#include "package/manager_program.h"
#include "system/files/file_system.h"
#include "system/io/file_io.h"

namespace {

constexpr unsigned kProgramPermissions = 0755;
constexpr char kManagerCategories[] = "PackageManager;System;Settings;";

bool WriteProgram(const char* programPath, const char* path, bool sync)
{
    RemoveFile(path);
    cFileIO file;
    if (!MakeParentDirectories(path) || !file.CreateExclusive(path, kFileWrite, kProgramPermissions))
        return false;
    if (WriteManagerCopy(programPath, file) && (!sync || file.Sync()) && file.CloseChecked())
        return true;
    RemoveFile(path);
    return false;
}

} // namespace

void InstallManager(const char* programPath, cInstallListener& listener)
{
    const uint64_t installedVersion = QueryManagerVersion(kManagerProgramPath);
    if (installedVersion != kUnknownVersion && installedVersion >= GetOwnVersion())
        return;

    const bool replacing = GetPathType(kManagerProgramPath) == ePathType::File;
    const _guardchar<char> temporary = TemporaryPathOf(kManagerProgramPath);
    if (!WriteProgram(programPath, temporary.text, replacing))
        return;
    while (!RenameFile(temporary.text, kManagerProgramPath))
        if (!replacing || !listener.AskToTryAgain(kManagerProgramPath))
            return;
}

// The new entry takes the old one's place in one step, so that the menu never lacks it.
_guardchar<char> ReplaceManagerShortcut(const char* name)
{
    _guardchar<char> path;
    std::string text;
    if (GetPathType(kManagerProgramPath) == ePathType::None || !DesktopEntryPath(name, path) ||
        !DesktopFileText(text, kManagerProgramPath, kManagerCategories, name, kManagerIconPath, nullptr, true, nullptr))
        return {};
    if (!WriteTemporaryFile(path.Text(), text, kPublicFilePermissions) ||
        !RenameFile(TemporaryPathOf(path.Text()).text, path.Text())) {
        RemoveFile(TemporaryPathOf(path.Text()).text);
        return {};
    }
    if (_guardchar<char> previous;
        AppSettings() && AppSettings()->GetString(kManagerShortcutKey, previous) && previous != path)
        RemoveFileAndEmptyFolders(previous.Text());
    return path;
}
