#include "app/core/install/install_job.h"

#include "app/core/install/file_passes.h"
#include "app/core/install/install_manager.h"
#include "app/core/install/install_script.h"
#include "app/core/install/record_writer.h"
#include "app/core/installed_files.h"
#include "app/core/interrupted_work.h"
#include "package/desktop/desktop_entry.h"

#include <set>
#include <string>

namespace {

constexpr int kFinished = 0, kFailed = 1;

void RunScript(const cInstallContext& context, const char* key)
{
    const char* const folder = context.GetTargetFolder();
    if (const char* const script = context.GetString(key))
        RunInstallScript(script, folder ? folder : "");
}

// An interruption from here on undoes the entries too, unless the old version had them.
void WriteDownNewShortcuts(cInstallContext& context, const std::set<std::string>& previous)
{
    for (const _guardchar<char>& path : context.newShortcuts)
        if (!previous.contains(path.Text()))
            context.journal.shortcuts.emplace_back(path.Text());
    if (!context.journal.shortcuts.empty())
        cJournalFile(context.turn.JournalPath()).Write(context.journal);
}

void ReplaceMenuEntries(cInstallContext& context)
{
    std::set<std::string> previous;
    for (const auto& shortcut : context.previousShortcuts)
        previous.insert(shortcut.value.Text());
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
    WriteDownNewShortcuts(context, previous);
}

// What an interruption leaves the next operation of the package to undo, a failure undoes at once.
void Undo(cInstallContext& context)
{
    if (UndoInstall(context.journal))
        cJournalFile(context.turn.JournalPath()).Remove();
}

// Once the record is saved, whatever happens, the old files go. Those that cannot are listed in the record again.
bool SaveRecordAndCleanUp(cInstallContext& context, cFilePasses& files, sRecordExtras& extras, cInstallListener& shown)
{
    const bool saved = SaveInstalledRecord(context, extras);
    shown.ShowLastStep();
    extras.undeletedFiles = files.RemoveDroppedFiles();
    if (saved && !extras.undeletedFiles.IsEmpty())
        SaveInstalledRecord(context, extras);
    files.RemoveBackups();
    cJournalFile(context.turn.JournalPath()).Remove();
    return saved;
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
        Undo(context);
        context.jobResult = result;
        context.turn.Release();
        return kFailed;
    }

    ReplaceMenuEntries(context);
    InstallManager(context.programPath.Text(), shown);
    sRecordExtras extras;
    extras.managerShortcut = ReplaceManagerShortcut(shown.GetManagerEntryName().Text());
    const bool saved = SaveRecordAndCleanUp(context, files, extras, shown);
    RunScript(context, kPostInstallScriptKey);
    context.turn.Release();
    context.jobResult = saved ? eInstallResult::Done : eInstallResult::RecordNotSaved;
    return kFinished;
}
