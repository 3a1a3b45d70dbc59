#include "app/core/install/install_job.h"

#include "app/core/install/file_passes.h"
#include "app/core/install/install_manager.h"
#include "app/core/install/install_script.h"
#include "app/core/install/menu_entries.h"
#include "app/core/install/record_writer.h"
#include "app/core/installed_files.h"
#include "app/core/installed_records.h"
#include "app/core/interrupted_work.h"
#include "app/core/made_folders.h"
#include "system/files/paths.h"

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

// What an interruption leaves the next operation of the package to undo, a failure undoes at once.
void Undo(cInstallContext& context)
{
    if (UndoInstall(context.journal, context.codename.text))
        cJournalFile(context.turn.JournalPath()).Remove();
}

// The installed version's record is still the one in the settings.
std::optional<tMadeFolders> FoldersToRecord(const cInstallContext& context)
{
    std::set<std::string> places;
    if (const char* const folder = context.GetTargetFolder())
        places.emplace(folder);
    for (const sVUZUVInstallItem& item : context.installItems)
        places.emplace(FolderOf(item.target.View()));
    const char* const codename = context.codename.Text();
    return MadeFoldersToRecord(ReadMadeFolders(cInstalledRecord(codename)), SharedMadeFolders(codename, places),
                               context.madeFolders);
}

// Once the record is saved, whatever happens, the old files go. Those that cannot are listed in the record again. The
// journal stays for a backup that could not be deleted, which the next operation of the package then finishes; a
// journal of an install whose record could not be saved would undo it.
bool SaveRecordAndCleanUp(cInstallContext& context, const cFilePasses& files, const cMenuEntries& entries,
                          sRecordExtras& extras, cInstallListener& shown)
{
    extras.madeFolders = FoldersToRecord(context);
    const bool saved = SaveInstalledRecord(context, extras);
    shown.ShowLastStep();
    extras.undeletedFiles = files.RemoveDroppedFiles(extras.madeFolders);
    if (saved && !extras.undeletedFiles.IsEmpty())
        SaveInstalledRecord(context, extras);
    const bool backupsRemoved = files.RemoveBackups();
    const bool asidesRemoved = entries.RemoveAsides();
    if (!saved || (backupsRemoved && asidesRemoved))
        cJournalFile(context.turn.JournalPath()).Remove();
    return saved;
}

eInstallResult SayHowItEnded(const cInstallContext& context, bool saved)
{
    if (!saved)
        return eInstallResult::RecordNotSaved;
    return context.failurePackage.IsEmpty() ? eInstallResult::Done : eInstallResult::KeptForAnotherRecord;
}

int Fail(cInstallContext& context, eInstallResult result)
{
    Undo(context);
    context.jobResult = result;
    context.turn.Release();
    return kFailed;
}

} // namespace

int InstallPackage(cInstallContext& context, cInstallListener* listener)
{
    cInstallListener nobody;
    cInstallListener& shown = listener ? *listener : nobody;
    cFilePasses files(context, shown);

    context.jobResult = eInstallResult::Unfinished;
    // What the start's checks named concerns none of the job's failures.
    context.failurePath.Clear();
    context.failurePackage.Clear();
    eInstallResult result = files.CheckNamesApart();
    if (result == eInstallResult::Done) {
        RunScript(context, kPreInstallScriptKey);
        result = files.ReplaceFiles();
    }
    const _guardchar<char> managerEntryName = shown.GetManagerEntryName();
    const sManagerDrafts managerDrafts = ChooseManagerDrafts(managerEntryName.Text());
    cMenuEntries entries(context);
    if (result == eInstallResult::Done)
        result = entries.Replace(managerDrafts);
    if (result != eInstallResult::Done)
        return Fail(context, result);

    const tStandingEntries standingManagerEntries = NameManagerFiles(managerDrafts);
    InstallManager(context.programPath.Text(), managerDrafts, shown);
    sRecordExtras extras;
    extras.managerShortcut = ReplaceManagerShortcut(managerEntryName.Text(), managerDrafts, standingManagerEntries);
    context.failurePath.Clear();
    context.failurePackage.Clear();
    const bool saved = SaveRecordAndCleanUp(context, files, entries, extras, shown);
    RunScript(context, kPostInstallScriptKey);
    context.turn.Release();
    context.jobResult = SayHowItEnded(context, saved);
    return kFinished;
}
