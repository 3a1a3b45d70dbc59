#include "app/core/install/file_passes.h"

#include "app/core/install/file_modes.h"
#include "app/core/installed_files.h"
#include "app/core/installed_records.h"
#include "app/core/own_paths.h"
#include "base/text/date_time.h"
#include "system/files/file_system.h"
#include "system/files/paths.h"
#include "system/io/copy_bytes.h"
#include "system/io/file_io.h"
#include "system/threads/cancellation.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

using enum eInstallResult;

namespace {

constexpr unsigned kOwnerOnly = 0600;
constexpr std::string_view kDraftSuffix = ".tmp", kAsideSuffix = ".bkp";
// Another package has put a file where this install would put a new one, since the comparison found nothing there. The
// install stops and undoes itself, as it would when stopped by the user, but names the path.
constexpr eInstallResult kTakenMeanwhile = Aborted;

// A set-aside file that is a second name of the one at the path goes. One that was moved comes back where nothing
// stands.
void PutBackAside(const char* aside, const char* path)
{
    if (AreOneFile(aside, path))
        RemoveFile(aside);
    else
        RenameIfFree(aside, path);
}

// After the last write, which would clear the bit.
void GiveToRoot(const cFileIO& file, const sVUZUVInstallItem& item)
{
    const bool ownedByRoot = fchown(file.Descriptor(), 0, 0) == 0;
    fchmod(file.Descriptor(), ownedByRoot ? kSetUserIdExecutable : PermissionsOf(item));
}

// Where the package names no mode the file keeps the one it has, unless that still grants its owner's rights.
void UpdateModeOfUnchanged(const sVUZUVInstallItem& item)
{
    struct stat status;
    if (lstat(item.target.Text(), &status) != 0)
        return;
    const bool wrong = status.st_mode & S_ISUID ? !item.setUserId : item.mode.IsGiven();
    const unsigned mode = PermissionsOf(item);
    if (wrong && (status.st_mode & ALLPERMS) != mode)
        SetFileModeDigits(item.target.Text(), mode >> 6, mode >> 3 & 7, mode & 7);
}

// An ordinary user may be unable to open a file of their own, but not the folder that they have just written to.
bool SyncFileSystemOf(const char* path)
{
    const std::string_view text = path;
    cFileIO opened;
    return (opened.Open(path, kFileRead) ||
            opened.Open(std::string(text.substr(0, text.rfind('/') + 1)).c_str(), kFileRead)) &&
           syncfs(opened.Descriptor()) == 0;
}

// The record of this install must tell from the one before it, also when both have the same version.
uint32_t NewInstallTime(const cInstallContext& context)
{
    const auto now = static_cast<uint32_t>(NowSeconds());
    const cInstalledRecord record(context.codename.text);
    const auto recorded = record.GetInteger(kInstallTimeField);
    return recorded == now ? now + 1 : now;
}

} // namespace

eInstallResult cFilePasses::CheckNamesApart()
{
    _ordtree<cStrKey, bool> taken;
    for (const Item& item : m_context.installItems) {
        const std::string path = PlainPath(item.target.Text());
        for (const auto& name : {_guardchar<char>(path), TemporaryPathOf(path.c_str()), BackupPathOf(path.c_str())})
            if (std::exchange(taken[name.text], true))
                return Fail(ObjectInTheWay, name);
    }
    return Done;
}

eInstallResult cFilePasses::ReplaceFiles()
{
    for (auto pass : {&cFilePasses::Recover, &cFilePasses::WriteDown, &cFilePasses::MakeFolders, &cFilePasses::Unpack,
                      &cFilePasses::NoteDrafts, &cFilePasses::BackUp, &cFilePasses::Apply})
        if (const eInstallResult result = (this->*pass)(); result != Done)
            return result;
    return Done;
}

eInstallResult cFilePasses::Recover()
{
    m_listener.SetStep(m_nextStep++);
    LookAtOtherPackages();
    NoticeVanishedFiles();
    return ForEachItem(&cFilePasses::RecoverItem);
}

// Since the comparison, the script or the removal of a deprecated package may have deleted a file that was in place.
void cFilePasses::NoticeVanishedFiles()
{
    for (Item& item : m_context.installItems) {
        if (item.unchanged && GetPathType(item.target.Text()) != ePathType::File) {
            item.unchanged = false;
            m_vanished[&item] = true;
        }
    }
}

void cFilePasses::LookAtOtherPackages()
{
    m_others = std::make_unique<cOtherPackagesPaths>(m_context.codename.text);
}

// The fixed names beside the path that older versions wrote, where another package's record lists none of the three.
eInstallResult cFilePasses::RecoverItem(const Item& item)
{
    const char* const path = item.target.Text();
    const _guardchar<char> temporary = TemporaryPathOf(path);
    const _guardchar<char> backup = BackupPathOf(path);
    if (GetPathType(temporary.text) == ePathType::None && GetPathType(backup.text) == ePathType::None)
        return Done;
    for (const char* const name : {path, temporary.Text(), backup.Text()})
        if (!IsOwnToChange(name, std::nullopt, *m_others))
            return Done;
    if (const ePathType type = GetPathType(temporary.text); type == ePathType::File) {
        if (!RemoveFile(temporary.text) && !item.unchanged)
            return Fail(CannotRecover, temporary);
    } else if (type != ePathType::None) {
        return Fail(ObjectInTheWay, temporary);
    }

    if (const ePathType type = GetPathType(backup.text); type == ePathType::File) {
        if (item.unchanged)
            RemoveFile(backup.text);
        else if (!RenameFile(backup.text, path))
            return Fail(CannotRecover, item.target);
    } else if (type != ePathType::None && GetPathType(path) != ePathType::None) {
        return Fail(ObjectInTheWay, item.target);
    }
    return Done;
}

// Whichever operation of the package comes after an interruption finds here what to undo or to finish.
eInstallResult cFilePasses::WriteDown()
{
    sPackageJournal& journal = m_context.journal;
    journal = sPackageJournal();
    journal.version = m_context.GetVersion();
    journal.installTime = NewInstallTime(m_context);
    journal.folder = m_context.GetTargetFolder();
    // None yet: an undo before the folders are written down takes no folder.
    journal.madeFolders.emplace();
    m_journalFiles.Clear();
    for (const Item& item : m_context.installItems) {
        const char* const path = item.target.Text();
        if (item.unchanged)
            continue;
        if (IsTakenSinceTheComparison(item)) {
            journal = sPackageJournal();
            return FailTakenMeanwhile(item);
        }
        sPackageJournal::sFile file{path, {}, GetPathType(path) == ePathType::File, {}, ""};
        if (!RandomPathBeside(path, kDraftSuffix, file.draft) || !RandomPathBeside(path, kAsideSuffix, file.aside)) {
            journal = sPackageJournal();
            return Fail(CannotCreate, item.target);
        }
        m_journalFiles[&item] = journal.files.size();
        journal.files.push_back(std::move(file));
    }
    for (const auto& file : m_context.installedFiles) {
        if (file.value.seen)
            continue;
        std::string identity = FileIdentityText(file.value.path.text);
        journal.dropped.push_back({file.value.path.Text(), identity.empty() ? std::nullopt : std::optional(identity)});
    }
    if (cJournalFile(m_context.turn.JournalPath()).Write(journal))
        return Done;
    journal = sPackageJournal();
    return Fail(CannotWrite, m_context.turn.JournalPath());
}

// Where the comparison found nothing at the path itself, what stands there now is another package's. The script may
// have run since, or the wizard have waited for the user.
bool cFilePasses::IsTakenSinceTheComparison(const Item& item) const
{
    const eFoundAtTarget* const found = m_context.foundAtTargets.Find(item.target.Text());
    return found && *found == eFoundAtTarget::Nothing && GetOwnPathType(item.target.Text()) != ePathType::None;
}

eInstallResult cFilePasses::Unpack()
{
    eInstallResult result = ForEachItem(&cFilePasses::UnpackItem);
    if (result == Done)
        result = SyncBeforeReplacing();
    if (result == Done)
        m_context.madeFolders = NoteMadeFolders(m_newFolders);
    // The last moment to stop: a stop asked for while the files were synced must not be ignored.
    if (result == Done && !m_listener.OnProgress(100))
        result = Aborted;
    if (result != Done) {
        m_listener.ShowLastStep();
        RemoveUnpackedFiles();
    }
    return result;
}

// With the folders that were made for them, which an install that did not happen must not leave.
void cFilePasses::RemoveUnpackedFiles() const
{
    for (const sPackageJournal::sFile& file : m_context.journal.files)
        RemoveFile(file.draft.c_str());
    RemoveMadeFolders(m_newFolders);
}

// Each draft becomes the file at its path, which an undo then knows for this install's own. The unpack pass has noted
// which file each is, and which folders it made.
eInstallResult cFilePasses::NoteDrafts()
{
    m_context.journal.madeFolders = m_context.madeFolders;
    if (cJournalFile(m_context.turn.JournalPath()).Write(m_context.journal))
        return Done;
    m_listener.ShowLastStep();
    RemoveUnpackedFiles();
    return Fail(CannotWrite, m_context.turn.JournalPath());
}

// The install folder, where the package names it though its files may all lie elsewhere, as "../elsewhere/x" does (an
// upgrade finds the installed version by its folder), and the folder of every file to write, before any draft: the
// journal names those that this install made, so that an undo takes them, and no folder that stood before.
eInstallResult cFilePasses::MakeFolders()
{
    const char* const folder = m_context.GetTargetFolder();
    if (folder && !MakeDirectories(folder, m_newFolders))
        return FailToMakeFolder(folder);
    for (const Item& item : m_context.installItems)
        if (!item.unchanged && !MakeFolderOf(JournalFileOf(item).draft.c_str()))
            return FailToMakeFolder(JournalFileOf(item).draft);
    if (m_newFolders.IsEmpty())
        return Done;
    m_context.journal.madeFolders = NoteMadeFolders(m_newFolders);
    if (cJournalFile(m_context.turn.JournalPath()).Write(m_context.journal))
        return Done;
    RemoveMadeFolders(m_newFolders);
    return Fail(CannotWrite, m_context.turn.JournalPath());
}

eInstallResult cFilePasses::FailToMakeFolder(const std::string& path)
{
    RemoveMadeFolders(m_newFolders);
    return Fail(BadFolder, path);
}

eInstallResult cFilePasses::UnpackItem(const Item& item)
{
    if (item.unchanged)
        return Done;
    if (!m_vanished.Contains(&item))
        m_listener.SetStep(m_nextStep++);
    sPackageJournal::sFile& journalFile = JournalFileOf(item);
    const std::string& temporary = journalFile.draft;
    if (!MakeFolderOf(temporary.c_str()))
        return Fail(BadFolder, temporary);
    const std::unique_ptr<cFileIOTarget> data = m_context.OpenFileData(item.block);
    if (!data)
        return Fail(MissingData, temporary);
    cFileIO file;
    if (!file.CreateExclusive(temporary.c_str(), kFileWrite, item.setUserId ? kOwnerOnly : PermissionsOf(item)))
        return Fail(CannotCreate, temporary);

    if (const eInstallResult result = WriteContents(*data, file); result != Done)
        return result == Aborted ? result : Fail(result, temporary);
    if (item.setUserId)
        GiveToRoot(file, item);
    journalFile.placed = FileIdentityText(file.Descriptor());
    return file.CloseChecked() ? Done : Fail(CannotWrite, temporary);
}

bool cFilePasses::MakeFolderOf(const char* path)
{
    _guardchar<char> folder;
    if (!GetParentPath(path, folder) || (folder != m_madeFolder && !MakeParentDirectories(path, m_newFolders)))
        return false;
    m_madeFolder = std::move(folder);
    return true;
}

eInstallResult cFilePasses::WriteContents(cFileIOTarget& data, cFileIO& file)
{
    const uint64_t total = data.GetSize();
    for (uint64_t done = 0; done < total;) {
        const uint64_t count = std::min(total - done, kCopyPieceSize);
        if (const eCopyResult result = CopyBytes(data, file, count); result != eCopyResult::Done)
            return result == eCopyResult::ReadFailed ? CannotReadData : CannotWrite;
        done += count;
        if (!m_listener.OnProgress(done * 100.0 / total))
            return Aborted;
    }
    return Done;
}

// Old files are given up only for contents that would survive a power cut.
eInstallResult cFilePasses::SyncBeforeReplacing()
{
    const auto replacesFile = [](const Item& item) { return !item.unchanged && IdentityOf(item.target.Text()); };
    const auto isDropped = [](const auto& file) { return !file.value.seen; };
    if (std::ranges::none_of(m_context.installItems, replacesFile) &&
        std::ranges::none_of(m_context.installedFiles, isDropped))
        return Done;

    _ordtree<uint64_t, bool> syncedDevices;
    for (const Item& item : m_context.installItems) {
        if (item.unchanged)
            continue;
        const std::string& temporary = JournalFileOf(item).draft;
        const auto identity = IdentityOf(temporary.c_str());
        if (!identity ||
            (!std::exchange(syncedDevices[identity->device], true) && !SyncFileSystemOf(temporary.c_str())))
            return Fail(CannotWrite, temporary);
    }
    return Done;
}

eInstallResult cFilePasses::BackUp()
{
    m_listener.SetStep(m_nextStep++);
    LookAtOtherPackages();
    // This pass may wait for the user, so it stays cancellable; the old files then go back as after a failure, where
    // nothing has taken their place meanwhile.
    struct sRollback {
        const cFilePasses& passes;
        eInstallResult result = Unfinished;

        ~sRollback()
        {
            if (result != Done)
                for (const Item* const item : passes.m_backedUp)
                    PutBackAside(passes.JournalFileOf(*item).aside.c_str(), item->target.Text());
        }
    } rollback{*this};
    rollback.result = ForEachItem(&cFilePasses::BackUpItem);
    if (rollback.result != Done)
        RemoveUnpackedFiles();
    return rollback.result;
}

eInstallResult cFilePasses::BackUpItem(const Item& item)
{
    if (item.unchanged)
        return Done;
    const char* const path = item.target.Text();
    const sPackageJournal::sFile& file = JournalFileOf(item);
    do {
        const ePathType type = GetPathType(path);
        // Where nothing stood, what stands now is another package's, which is not set aside; and so is a file that
        // another package's record has come to list. A path that it lists and where nothing stands is free.
        if (type != ePathType::None && (!file.existed || m_others->Lists(item.target.View())))
            return FailTakenMeanwhile(item);
        if (type != ePathType::File)
            return type == ePathType::None ? Done : Fail(ObjectInTheWay, item.target);
        if (SetAsideIfWritable(path, file.aside.c_str())) {
            m_backedUp.Append(&item);
            return Done;
        }
    } while (AskToTryAgain(path));
    return Fail(CannotBackUp, file.aside);
}

// Another package may have installed while the user was asked: what it lists then is its.
bool cFilePasses::AskToTryAgain(const char* path)
{
    if (!m_listener.AskToTryAgain(path))
        return false;
    m_others->LookAgain();
    return true;
}

// A failure is undone by the job, or after an interruption by the next operation of the package.
eInstallResult cFilePasses::Apply()
{
    const cNoCancellation whileFilesAreMissing;
    m_listener.SetStep(m_nextStep++);
    return ForEachItem(&cFilePasses::ApplyItem);
}

eInstallResult cFilePasses::ApplyItem(const Item& item)
{
    if (item.unchanged) {
        if (!m_context.sharedTargets.Contains(item.target.Text()))
            UpdateModeOfUnchanged(item);
        return Done;
    }
    const sPackageJournal::sFile& file = JournalFileOf(item);
    // The old file that kept its place beside its second name is replaced; anywhere else nothing may stand.
    if (file.existed && AreOneFile(file.aside.c_str(), item.target.Text()))
        return RenameFile(file.draft.c_str(), item.target.Text()) ? Done : Fail(CannotApply, item.target);
    switch (RenameIfFree(file.draft.c_str(), item.target.Text())) {
    case eFreeRename::Done:
        return Done;
    case eFreeRename::Taken:
        if (StillLeadsNowhere(item))
            return RenameFile(file.draft.c_str(), item.target.Text()) ? Done : Fail(CannotApply, item.target);
        return FailTakenMeanwhile(item);
    case eFreeRename::Failed:
        break;
    }
    return Fail(CannotApply, item.target);
}

// A link that leads nowhere, where the comparison found one, holds nothing of anyone's, and is replaced.
bool cFilePasses::StillLeadsNowhere(const Item& item) const
{
    const char* const path = item.target.Text();
    const eFoundAtTarget* const found = m_context.foundAtTargets.Find(path);
    return found && *found == eFoundAtTarget::LinkToNowhere && GetOwnPathType(path) == ePathType::Link &&
           GetPathType(path) == ePathType::None;
}

_chainlist<_guardchar<char>> cFilePasses::RemoveDroppedFiles(const std::optional<tMadeFolders>& made) const
{
    _chainlist<_guardchar<char>> undeleted;
    if (m_context.installedFiles.IsEmpty())
        return undeleted;

    // The old version may have spelt the path of a current file in another way.
    _ordtree<sFileIdentity, bool> current;
    for (const Item& item : m_context.installItems)
        if (const auto identity = IdentityOf(item.target.Text()))
            current[*identity] = true;

    // Another package may have taken a dropped path since the install began, and its record list it by now.
    const cOtherPackagesPaths others(m_context.codename.text);
    for (const sPackageJournal::sDropped& file : m_context.journal.dropped) {
        const char* const path = file.path.c_str();
        const auto identity = IdentityOf(path);
        if (!identity || current.Contains(*identity))
            continue;
        if (!IsOwnToChange(path, file.identity, others))
            NoteWhyKept(path, others);
        else if (!RemoveDroppedFile(path, m_context.GetTargetFolder(), made) && GetPathType(path) == ePathType::File)
            undeleted.Append(_guardchar<char>(path));
    }
    if (made)
        RemoveEmptyMadeFolders(*made, others, m_context.GetTargetFolder());
    return undeleted;
}

void cFilePasses::NoteWhyKept(const char* path, const cOtherPackagesPaths& others) const
{
    if (sListing listing = others.WhoLists(path);
        listing.by == sListing::eBy::Perhaps && m_context.failurePackage.IsEmpty()) {
        m_context.failurePath = path;
        m_context.failurePackage = listing.codename.c_str();
    }
}

bool cFilePasses::RemoveBackups() const
{
    bool removed = true;
    for (const Item* const item : m_backedUp)
        removed &= RemoveFile(JournalFileOf(*item).aside.c_str());
    return removed;
}

eInstallResult cFilePasses::ForEachItem(eInstallResult (cFilePasses::*handle)(const Item&))
{
    for (const Item& item : m_context.installItems)
        if (const eInstallResult result = (this->*handle)(item); result != Done)
            return result;
    return Done;
}

eInstallResult cFilePasses::Fail(eInstallResult result, const _guardchar<char>& path)
{
    m_context.failurePath = path;
    return result;
}

// What stands there now is another program's, which the wizard names.
eInstallResult cFilePasses::FailTakenMeanwhile(const Item& item)
{
    m_context.foundMeanwhile = GetOwnPathType(item.target.Text());
    return Fail(kTakenMeanwhile, item.target);
}

eInstallResult cFilePasses::Fail(eInstallResult result, const std::string& path)
{
    return Fail(result, _guardchar<char>(path.c_str()));
}

const sPackageJournal::sFile& cFilePasses::JournalFileOf(const Item& item) const
{
    return m_context.journal.files[*m_journalFiles.Find(&item)];
}

sPackageJournal::sFile& cFilePasses::JournalFileOf(const Item& item)
{
    return m_context.journal.files[*m_journalFiles.Find(&item)];
}
