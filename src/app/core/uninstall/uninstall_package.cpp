#include "app/core/uninstall/uninstall_package.h"

#include "app/core/installed_files.h"
#include "app/core/installed_records.h"
#include "app/core/package_turn.h"
#include "app/core/uninstall/uninstaller_process.h"
#include "package/codename.h"
#include "package/desktop/software_registry.h"
#include "system/files/file_system.h"

#include <algorithm>
#include <vector>

using enum eUninstallResult;

namespace {

// The files of a package on their way out. Those that are not deleted in the end get their names back.
class cMovedFiles
{
public:
    ~cMovedFiles()
    {
        // Backwards, since one file's backup may have taken the name of an earlier one.
        for (auto file = m_files.rbegin(); file != m_files.rend(); ++file)
            MovePath(file->backup.c_str(), file->path.Text());
    }

    bool MoveAside(const _guardchar<char>& path)
    {
        if (GetOwnPathType(path.Text()) == ePathType::None)
            return true;
        m_files.push_back({path, FreeBackupPath(path.Text())});
        if (RenameIfWritable(path.Text(), m_files.back().backup.c_str()))
            return true;
        m_files.pop_back();
        return false;
    }

    bool DeleteAll(const char* installFolder)
    {
        std::erase_if(m_files,
                      [&](const sFile& file) { return RemoveFileAndEmptyFolders(file.backup.c_str(), installFolder); });
        return m_files.empty();
    }

private:
    struct sFile {
        _guardchar<char> path;
        std::string backup;
    };

    static std::string FreeBackupPath(const char* path)
    {
        const std::string usual = BackupPathOf(path).Text();
        std::string backup = usual;
        for (int number = 1; GetOwnPathType(backup.c_str()) != ePathType::None; ++number)
            backup = usual + std::to_string(number);
        return backup;
    }

    std::vector<sFile> m_files;
};

void Unregister(const char* codename)
{
    std::ranges::any_of(kRegistryViews, [&](int view) { return UnregisterInstalledSoftware(codename, view); });
}

bool IsOwnUninstallCommand(std::string_view command, const char* codename)
{
    const size_t quote = command.find('"', 1);
    return command.starts_with('"') && quote != command.npos &&
           command.substr(quote + 1).starts_with(std::string(" uninstall \"") + codename);
}

eUninstallResult RemoveRegistered(const char* codename, cUninstallListener& listener)
{
    sSoftwareRegistration registration;
    _guardchar<char> command;
    const auto view = std::ranges::find_if(kRegistryViews, [&](int candidate) {
        return QueryInstalledSoftware(codename, registration, &command, nullptr, candidate);
    });
    if (view == kRegistryViews.end() || (command.IsEmpty() && !registration.version[0] && !registration.version[1]))
        return NotInstalled;

    if (command.IsEmpty()) {
        if (!listener.ConfirmDeregistration())
            return Cancelled;
        Unregister(codename);
        return Removed;
    }
    if (IsOwnUninstallCommand(command.View(), codename)) {
        UnregisterInstalledSoftware(codename, *view);
        return Deregistered;
    }
    const int status = RunUninstallCommand(command.Text());
    if (status == kUninstallerNotStarted)
        return UninstallerNotStarted;
    return status == 0 ? Removed : UninstallerFailed;
}

eUninstallResult RemoveRecorded(const cInstalledRecord& record, cUninstallListener& listener)
{
    cMovedFiles files;
    for (const _guardchar<char>& path : record.GetExistingFiles(kRecordedFiles))
        while (!files.MoveAside(path))
            if (!listener.AskToTryAgain(path.Text()))
                return Cancelled;

    bool allGone = files.DeleteAll(record.GetString(kFolderField).text);
    for (const _guardchar<char>& shortcut : record.GetExistingFiles(kRecordedShortcuts))
        allGone &= RemoveFileAndEmptyFolders(shortcut.Text());
    return allGone && record.Delete() ? Removed : Failed;
}

} // namespace

eUninstallResult UninstallPackage(const char* codename, cUninstallListener& listener)
{
    if (!IsValidCodename(codename))
        return NotInstalled;
    cPackageTurn turn;
    if (const cLockFile::eTake taken = turn.Take(codename); taken != cLockFile::eTake::Taken)
        return taken == cLockFile::eTake::Busy ? UnderWay : Failed;
    const cInstalledRecord record(codename);
    if (!record.Exists())
        return RemoveRegistered(codename, listener);

    const eUninstallResult result = listener.ConfirmRemoval() ? RemoveRecorded(record, listener) : Cancelled;
    if (result == Removed)
        Unregister(codename);
    return result;
}
