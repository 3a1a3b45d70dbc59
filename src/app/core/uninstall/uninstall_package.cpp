#include "app/core/uninstall/uninstall_package.h"

#include "app/core/installed_files.h"
#include "app/core/installed_records.h"
#include "app/core/interrupted_work.h"
#include "app/core/made_folders.h"
#include "app/core/own_paths.h"
#include "app/core/package_turn.h"
#include "app/core/uninstall/uninstaller_process.h"
#include "base/ordtree.h"
#include "base/str_key.h"
#include "package/codename.h"
#include "package/desktop/software_registry.h"
#include "system/files/file_system.h"
#include "system/files/process_views.h"

#include <algorithm>
#include <set>
#include <vector>

using enum eUninstallResult;

namespace {

constexpr std::string_view kAsideSuffix = ".bkp";

// The files of a package on their way out, each with the name that it is moved aside to. Those that are not deleted in
// the end get their names back.
class cMovedFiles
{
public:
    cMovedFiles(const _chainlist<_guardchar<char>>& paths, const cInstalledRecord& record) : m_record(record)
    {
        _ordtree<cStrKey, bool> taken;
        for (const _guardchar<char>& path : paths)
            m_files.push_back({path.Text(), FreeBackupPath(path.Text(), taken), true, {}, ""});
    }

    // Another package may have put a file at a path since, which then stays: the file set aside goes, and the record
    // no longer lists the path.
    ~cMovedFiles()
    {
        _chainlist<std::string> taken;
        for (auto file = m_files.rbegin(); file != m_files.rend(); ++file) {
            if (m_moved.contains(file->path) &&
                RenameIfFree(file->aside.c_str(), file->path.c_str()) == eFreeRename::Taken) {
                taken.Append(file->path);
                RemoveFile(file->aside.c_str());
            }
        }
        if (!taken.IsEmpty())
            m_record.StopListing(taken);
    }

    const std::vector<sPackageJournal::sFile>& Files() const { return m_files; }

    bool MoveAside(const sPackageJournal::sFile& file)
    {
        if (GetOwnPathType(file.path.c_str()) == ePathType::None)
            return true;
        if (!RenameIfWritable(file.path.c_str(), file.aside.c_str()))
            return false;
        m_moved.insert(file.path);
        return true;
    }

    bool DeleteAll(const char* installFolder)
    {
        bool allGone = true;
        for (const sPackageJournal::sFile& file : m_files) {
            if (!m_moved.contains(file.path))
                continue;
            if (RemoveFileAndEmptyFolders(file.aside.c_str(), installFolder))
                m_moved.erase(file.path);
            else
                allGone = false;
        }
        return allGone;
    }

private:
    // Of this uninstall's own, so that no install of another package takes it for a leftover of its own; else neither
    // there now nor taken by an earlier file of the package.
    static std::string FreeBackupPath(const char* path, _ordtree<cStrKey, bool>& taken)
    {
        const std::string usual = BackupPathOf(path).Text();
        std::string backup = usual;
        if (RandomPathBeside(path, kAsideSuffix, backup))
            return backup;
        for (int number = 1; GetOwnPathType(backup.c_str()) != ePathType::None || taken.Contains(backup.c_str());
             ++number)
            backup = usual + std::to_string(number);
        taken[backup.c_str()] = true;
        return backup;
    }

    const cInstalledRecord& m_record;
    std::vector<sPackageJournal::sFile> m_files;
    std::set<std::string> m_moved;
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

// The first file that stays because a record may name it, which the message names with that record's package.
void NoteWhyKept(const std::string& path, const cOtherPackagesPaths& others, sUninstallDetail& kept)
{
    if (sListing listing = others.WhoLists(path); listing.by == sListing::eBy::Perhaps && kept.path.empty())
        kept = {path, std::move(listing.codename)};
}

// Unless another package's record lists it, which it may have come to do while the user was asked about this file or
// an earlier one: then the file stays for that package, and the record of this one goes all the same.
eUninstallResult MoveAsideUnlessListed(const sPackageJournal::sFile& file, cMovedFiles& files,
                                       cOtherPackagesPaths& others, cUninstallListener& listener,
                                       sUninstallDetail& kept)
{
    while (IsOwnToChange(file.path.c_str(), std::nullopt, others)) {
        if (files.MoveAside(file))
            return Removed;
        if (!listener.AskToTryAgain(file.path.c_str()))
            return Cancelled;
        others.LookAgain();
    }
    NoteWhyKept(file.path, others, kept);
    return Removed;
}

eUninstallResult MoveAsideOwnFiles(cMovedFiles& files, const char* codename, cUninstallListener& listener,
                                   sUninstallDetail& kept)
{
    cOtherPackagesPaths others(codename);
    for (const sPackageJournal::sFile& file : files.Files())
        if (const eUninstallResult result = MoveAsideUnlessListed(file, files, others, listener, kept);
            result != Removed)
            return result;
    return Removed;
}

// Once the record is gone, what the uninstall left says how it ended.
eUninstallResult SayWhatWasLeft(const _guardchar<char>& beyondReach, sUninstallDetail& kept, sUninstallDetail& detail)
{
    if (!beyondReach.IsEmpty()) {
        detail.path = beyondReach.Text();
        return UnnamedFilesLeft;
    }
    if (!kept.path.empty()) {
        detail = std::move(kept);
        return PerhapsAnothersFileLeft;
    }
    return Removed;
}

// Written down before the first file moves, and again once all have: an interruption before that is undone by the
// next operation of the package, and one after it finished.
eUninstallResult RemoveRecorded(const cInstalledRecord& record, const char* codename, const cJournalFile& journalFile,
                                cUninstallListener& listener, sUninstallDetail& detail)
{
    // Those stay where they are, whatever they are.
    const _guardchar<char> beyondReach = record.FirstPathBeyondReach();
    cMovedFiles files(record.GetExistingFiles(kRecordedFiles), record);
    sPackageJournal journal;
    journal.work = sPackageJournal::eWork::Uninstall;
    // Empty folders go only below a folder that names one place.
    if (const _guardchar<char> folder = record.GetString(kFolderField); IsFolderOfOnePlace(folder.Text()))
        journal.folder = folder.Text();
    journal.files = files.Files();
    for (const _guardchar<char>& shortcut : record.GetExistingFiles(kRecordedShortcuts))
        journal.shortcuts.emplace_back(shortcut.Text());
    if (!journalFile.Write(journal))
        return Failed;

    sUninstallDetail kept;
    if (const eUninstallResult result = MoveAsideOwnFiles(files, codename, listener, kept); result != Removed)
        return result;
    journal.committed = true;
    if (!journalFile.Write(journal))
        return Failed;

    // A record of an earlier version says nothing of the folders that its install made: those that its files leave
    // empty in the install folder go, as they always went.
    const std::optional<tMadeFolders> made = ReadMadeFolders(record);
    bool allGone = files.DeleteAll(made ? nullptr : journal.folder.c_str());
    if (made)
        RemoveEmptyMadeFolders(*made, cOtherPackagesPaths(codename));
    for (const std::string& shortcut : journal.shortcuts)
        allGone &= RemoveFileAndEmptyFolders(shortcut.c_str());
    if (!allGone || !record.Delete())
        return Failed;
    return SayWhatWasLeft(beyondReach, kept, detail);
}

} // namespace

eUninstallResult UninstallPackage(const char* codename, cUninstallListener& listener, sUninstallDetail& detail)
{
    if (!IsValidCodename(codename))
        return NotInstalled;
    cPackageTurn turn;
    if (const cLockFile::eTake taken = turn.Take(codename); taken != cLockFile::eTake::Taken)
        return taken == cLockFile::eTake::Busy ? UnderWay : Failed;
    // The user has asked for the removal that was cut short.
    switch (FinishInterruptedWork(turn, codename)) {
    case eInterruptedWork::Unusable:
        detail.path = turn.JournalPath();
        return UnusableJournal;
    case eInterruptedWork::Failed:
        return Failed;
    case eInterruptedWork::Removed:
        Unregister(codename);
        return Removed;
    default:
        break;
    }
    const cInstalledRecord record(codename);
    if (!record.Exists())
        return RemoveRegistered(codename, listener);

    const cJournalFile journal(turn.JournalPath());
    const eUninstallResult result =
        listener.ConfirmRemoval() ? RemoveRecorded(record, codename, journal, listener, detail) : Cancelled;
    // Whatever the outcome, the files are where this uninstall leaves them, and nothing remains to be finished.
    journal.Remove();
    if (result == Removed || result == UnnamedFilesLeft || result == PerhapsAnothersFileLeft)
        Unregister(codename);
    return result;
}
