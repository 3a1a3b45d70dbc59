#include "app/core/interrupted_work.h"

#include "app/core/app_settings.h"
#include "app/core/installed_files.h"
#include "app/core/installed_records.h"
#include "app/core/made_folders.h"
#include "app/core/own_paths.h"
#include "app/core/package_turn.h"
#include "base/ordtree.h"
#include "base/str_key.h"
#include "system/files/file_system.h"
#include "system/io/file_io.h"
#include "system/settings/full_config.h"

#include <ranges>
#include <unistd.h>

using enum sPackageJournal::eWork;

namespace {

// Missing is as good as removed; anything but a regular file stays, and fails.
bool Remove(const std::string& path, const std::string& folder)
{
    return RemoveFileAndEmptyFolders(path.c_str(), folder.empty() ? nullptr : folder.c_str());
}

// A name that the work chose or found, and that the package knows by that alone. One that another package's record
// lists stays: it is that package's file, as the fixed names of the earlier forms may be.
bool RemoveKnownByName(const std::string& path, const std::string& folder, const cOtherPackagesPaths& others)
{
    return !IsOwnToChange(path.c_str(), std::nullopt, others) || Remove(path, folder);
}

bool IsFile(const std::string& path)
{
    return GetOwnPathType(path.c_str()) == ePathType::File;
}

bool IsRecordOf(const sPackageJournal& journal, const cInstalledRecord& record)
{
    return record.GetInteger(kVersionField) == journal.version &&
           record.GetInteger(kInstallTimeField) == journal.installTime;
}

// Far above any menu entry that an install writes.
constexpr int64_t kMaxEntrySize = 1 << 20;

// Whether the entry's path still holds the text that the install wrote there, and not that of another package's entry
// of the same name. An entry of a journal that did not keep the text's digest counts as the install's own.
bool HoldsOwnText(const sPackageJournal::sEntry& entry)
{
    if (!entry.digest)
        return true;
    cFileIO file;
    if (entry.digest->empty() || !file.OpenRegular(entry.path.c_str(), kFileRead))
        return false;
    const int64_t size = file.GetSize();
    if (size < 0 || size > kMaxEntrySize)
        return false;
    std::string text(static_cast<size_t>(size), '\0');
    return file.ReadExact(text.data(), static_cast<uint32_t>(text.size())) && EntryDigest(text) == *entry.digest;
}

// Leaves the path alone unless it holds what this install put there, or nothing. A set-aside file that is a second name
// of the file at the path is the old file, which never left it.
bool PutBack(const std::string& aside, const std::string& path, bool own, const std::string& folder)
{
    if (AreOneFile(aside.c_str(), path.c_str()))
        return RemoveFile(aside.c_str());
    if (own)
        return RenameFile(aside.c_str(), path.c_str());
    switch (RenameIfFree(aside.c_str(), path.c_str())) {
    case eFreeRename::Done:
        return true;
    case eFreeRename::Taken:
        return Remove(aside, folder);
    case eFreeRename::Failed:
        break;
    }
    return false;
}

// Menu entries lie in a standard folder, which stays however empty it becomes.
bool RemoveLeftovers(const sPackageJournal& journal)
{
    bool removed = true;
    for (const sPackageJournal::sEntry& entry : journal.entries) {
        removed &= Remove(entry.draft, "");
        removed &= Remove(entry.aside, "");
    }
    for (const std::string& path : journal.leftovers)
        removed &= Remove(path, "");
    return removed;
}

bool FinishInstall(const sPackageJournal& journal, const cInstalledRecord& record, const cOtherPackagesPaths& others)
{
    bool finished = RemoveLeftovers(journal);
    for (const sPackageJournal::sFile& file : journal.files) {
        finished &= RemoveKnownByName(file.draft, journal.folder, others);
        finished &= RemoveKnownByName(file.aside, journal.folder, others);
    }
    // Those that could not be deleted are listed again, maybe by another spelling. A dropped path that another package
    // has taken since is its.
    cPlaces places;
    _ordtree<sPlace, bool> listed;
    for (const _guardchar<char>& path : record.GetExistingFiles(kRecordedFiles))
        listed[places.Of(path.View())] = true;
    const char* const installFolder = journal.folder.empty() ? nullptr : journal.folder.c_str();
    const std::optional<tMadeFolders> made = ReadMadeFolders(record);
    for (const sPackageJournal::sDropped& dropped : journal.dropped)
        if (!listed.Contains(places.Of(dropped.path)) && IsOwnToChange(dropped.path.c_str(), dropped.identity, others))
            finished &= RemoveDroppedFile(dropped.path.c_str(), installFolder, made);
    if (made)
        RemoveEmptyMadeFolders(*made, others, installFolder);
    return finished;
}

// Backwards, since one file's backup may have taken the name of an earlier one. Where another package has put its file
// at the path since, the file set aside goes, and the record no longer lists the path.
bool UndoUninstall(const sPackageJournal& journal, const cInstalledRecord& record)
{
    bool undone = true;
    _chainlist<std::string> taken;
    for (const sPackageJournal::sFile& file : std::views::reverse(journal.files)) {
        if (!IsFile(file.aside))
            continue;
        switch (RenameIfFree(file.aside.c_str(), file.path.c_str())) {
        case eFreeRename::Done:
            break;
        case eFreeRename::Taken:
            taken.Append(file.path);
            undone &= Remove(file.aside, journal.folder);
            break;
        case eFreeRename::Failed:
            undone = false;
            break;
        }
    }
    return (taken.IsEmpty() || record.StopListing(taken)) && undone;
}

// The record stays until the end, and says which folders to take, as the uninstall that was cut short read it.
bool FinishUninstall(const sPackageJournal& journal, const cInstalledRecord& record, const char* codename)
{
    const std::optional<tMadeFolders> made = ReadMadeFolders(record);
    bool finished = true;
    for (const sPackageJournal::sFile& file : journal.files)
        finished &= Remove(file.aside, made ? "" : journal.folder);
    if (made)
        RemoveEmptyMadeFolders(*made, cOtherPackagesPaths(codename));
    for (const std::string& shortcut : journal.shortcuts)
        finished &= Remove(shortcut, "");
    return finished && record.Delete();
}

bool Settle(const sPackageJournal& journal, const char* codename)
{
    const cInstalledRecord record(codename);
    if (journal.work == Uninstall)
        return journal.committed ? FinishUninstall(journal, record, codename) : UndoUninstall(journal, record);
    if (IsRecordOf(journal, record))
        return FinishInstall(journal, record, cOtherPackagesPaths(codename));
    return UndoInstall(journal, codename);
}

// Backwards, for the same reason. Each file gets the contents that it had before, or goes if there was none. A file
// that another package has put at the path since, or that another package's record lists, stays.
bool UndoReplacements(const std::vector<sPackageJournal::sFile>& files, const std::string& folder,
                      const cOtherPackagesPaths& others)
{
    bool undone = true;
    for (const sPackageJournal::sFile& file : std::views::reverse(files)) {
        undone &= RemoveKnownByName(file.draft, folder, others);
        const bool own = IsOwnToChange(file.path.c_str(), file.placed, others);
        if (IsFile(file.aside))
            undone &= PutBack(file.aside, file.path, own, folder);
        else if (!file.existed && own)
            undone &= Remove(file.path, folder);
    }
    return undone;
}

// Backwards, as files are. Another package may have put its entry of the same name in place since, which then stays:
// the last entry put in place stands.
bool UndoEntries(const std::vector<sPackageJournal::sEntry>& entries)
{
    bool undone = true;
    for (const sPackageJournal::sEntry& entry : std::views::reverse(entries)) {
        undone &= Remove(entry.draft, "");
        const bool own = HoldsOwnText(entry);
        if (IsFile(entry.aside)) {
            const bool free = own || GetOwnPathType(entry.path.c_str()) == ePathType::None;
            undone &= free ? RenameFile(entry.aside.c_str(), entry.path.c_str()) : Remove(entry.aside, "");
        } else if (!entry.existed && own) {
            undone &= Remove(entry.path, "");
        }
    }
    return undone;
}

// A save of the records, cut short, leaves its replacement file in the folder of the store.
void RemoveInterruptedSavesOfStores()
{
    auto* const both = dynamic_cast<cWIAppFullConfig*>(AppSettings());
    if (!both)
        return;
    for (const char* const folder : {both->GetSharedConfig().Folder(), both->GetUserConfig().Folder()})
        if (folder && *folder && access(folder, W_OK) == 0)
            RemoveInterruptedSaves(folder);
}

} // namespace

bool UndoInstall(const sPackageJournal& journal, const char* codename)
{
    const cOtherPackagesPaths others(codename);
    // Where the journal says which folders the install made, those go and no other; else those in the install folder
    // that the undo empties.
    const std::string emptied = journal.madeFolders ? std::string() : journal.folder;
    bool undone = UndoEntries(journal.entries);
    undone &= UndoReplacements(journal.files, emptied, others);
    for (const std::string& shortcut : journal.shortcuts)
        undone &= Remove(shortcut, "");
    for (const std::string& path : journal.leftovers)
        undone &= Remove(path, "");
    if (journal.madeFolders)
        RemoveEmptyMadeFolders(*journal.madeFolders, others);
    return undone;
}

eInterruptedWork FinishInterruptedWork(const cPackageTurn& turn, const char* codename)
{
    using enum eInterruptedWork;
    const cJournalFile file(turn.JournalPath());
    sPackageJournal journal;
    // A journal that was being written when the work was cut short is not read: the one before it holds.
    file.RemoveSideFiles();
    switch (file.Read(journal)) {
    case cJournalFile::eRead::Missing:
        return None;
    case cJournalFile::eRead::Unusable:
        return Unusable;
    case cJournalFile::eRead::Read:
        break;
    }
    RemoveInterruptedSavesOfStores();
    if (!Settle(journal, codename) || !file.Remove())
        return Failed;
    return journal.work == Uninstall && journal.committed ? Removed : Settled;
}
