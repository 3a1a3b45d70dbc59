#include "app/core/install/install_job.h"

#include "app/core/install/file_passes.h"
#include "app/core/install/install_manager.h"
#include "app/core/install/install_script.h"
#include "app/core/install/record_writer.h"
#include "app/core/installed_files.h"
#include "package/desktop/desktop_entry.h"

namespace {

constexpr int kFinished = 0, kFailed = 1;

void RunScript(const cInstallContext& context, const char* key)
{
    const char* const folder = context.GetTargetFolder();
    if (const char* const script = context.GetString(key))
        RunInstallScript(script, folder ? folder : "");
}

void ReplaceMenuEntries(cInstallContext& context)
{
    _chainlist<sVUZUVMenuItem> items;
    context.GetMenuItems(items);
    context.newShortcuts.Clear();
    for (const sVUZUVMenuItem& item : items) {
        _guardchar<char> path;
        if (WriteDesktopEntry(path, item.name.text, context.GetString(kGroupKey), item.program.text, item.icon.text,
                              item.comment.text, item.asRoot, item.arguments.text)) {
            context.previousShortcuts.Erase(path.text);
            // Two names can give one file, and a record that lists a path twice counts as damaged.
            if (std::ranges::count(context.newShortcuts, path) == 0)
                context.newShortcuts.Append(path);
        } else if (!path.IsEmpty()) {
            RemoveFileAndEmptyFolders(path.text);
        }
    }
    for (const auto& shortcut : context.previousShortcuts)
        RemoveFileAndEmptyFolders(shortcut.value.text);
}

} // namespace

int InstallPackage(cInstallContext& context, cInstallListener* listener)
{
    cInstallListener nobody;
    cInstallListener& shown = listener ? *listener : nobody;
    cFilePasses files(context, shown);

    context.jobResult = eInstallResult::Unfinished;
    eInstallResult result = files.CheckNamesApart();
    if (result == eInstallResult::Done) {
        RunScript(context, kPreInstallScriptKey);
        result = files.ReplaceFiles();
    }
    if (result != eInstallResult::Done) {
        context.jobResult = result;
        context.turn.Release();
        return kFailed;
    }

    ReplaceMenuEntries(context);
    InstallManager(context.programPath.Text(), shown);
    sRecordExtras extras;
    extras.managerShortcut = ReplaceManagerShortcut(shown.GetManagerEntryName().Text());
    // Only the old record knows these files, so they go while an interrupted install would still find it.
    extras.undeletedFiles = files.RemoveDroppedFiles();
    const bool saved = SaveInstalledRecord(context, extras);

    shown.ShowLastStep();
    files.RemoveBackups();
    RunScript(context, kPostInstallScriptKey);
    context.turn.Release();
    context.jobResult = saved ? eInstallResult::Done : eInstallResult::RecordNotSaved;
    return kFinished;
}
