// Compares a package with its installed version and with what lies at its target paths. Nothing is changed on disk.
#include "app/core/app_settings.h"
#include "app/core/install/file_modes.h"
#include "app/core/install/install_context.h"
#include "app/core/installed_files.h"
#include "app/core/installed_records.h"
#include "app/core/interrupted_work.h"
#include "app/core/own_paths.h"
#include "package/codename.h"
#include "system/files/file_system.h"
#include "system/files/paths.h"
#include "system/files/process_views.h"
#include "system/io/file_io.h"
#include "system/settings/full_config.h"

#include <sys/stat.h>
#include <unistd.h>

using enum eStartResult;

namespace {

constexpr uint64_t kClusterSize = 65536;

bool DigestFile(const char* path, FileDigest& digest)
{
    cFileIO file;
    return file.Open(path, kFileRead) && DigestStream(&file, digest);
}

// Calls `add` with each path of the list that still exists, and stops at its first failure.
template <typename Map, typename Add>
eStartResult ReadList(const cInstalledRecord& record, const sRecordList& list, const Map& known, Add add)
{
    const uint64_t count = record.GetInteger(list.countField).value_or(0);
    cProcessViewFolders views;
    for (uint64_t index = 0; index < count; ++index) {
        const _guardchar<char> path = record.GetString(list.itemField, index);
        // Such a path names a file only from the process that its install ran in, which nobody knows.
        if (path.IsNull() || !NamesOneFileFromEveryProcess(path.View(), views))
            return DamagedRecord;
        const ePathType type = GetPathType(path.text);
        if (type == ePathType::None)
            continue;
        // As the targets of the package are taken, whatever spelling an earlier version recorded.
        const _guardchar<char> direct = DirectListedPath(path);
        if (type != ePathType::File || known.Contains(direct.text))
            return DamagedRecord;
        if (const eStartResult result = add(direct); result != Ready)
            return result;
    }
    return Ready;
}

// Root's rights go only to a file that we wrote ourselves: one that was merely read can have been swapped since.
bool MustRewriteForSetUserId(const sVUZUVInstallItem& item)
{
    struct stat status;
    return item.setUserId && geteuid() == 0 &&
           !(stat(item.target.Text(), &status) == 0 && status.st_uid == 0 && (status.st_mode & S_ISUID));
}

// `passedFolder` is that of the last path that passed; a package lists its files folder by folder.
eStartResult CheckMissingTarget(const char* path, _guardchar<char>& passedFolder)
{
    _guardchar<char> folder;
    if (GetParentPath(path, folder) && !folder.IsEmpty() && folder == passedFolder)
        return Ready;
    switch (CheckCreatablePath(path)) {
    case eCreatable::Yes:
        passedFolder = std::move(folder);
        return Ready;
    case eCreatable::BelowNonFolder:
        return SpecialObject;
    case eCreatable::NotWritable:
        return CannotWrite;
    default:
        return BadTargetPath;
    }
}

// Whether that many bytes can be written beside the records, by a file that is removed again.
bool HasRoomFor(const std::string& path, uint64_t bytes)
{
    // Only the holder of the package's turn uses this name, so what has it now was left by an interruption.
    RemoveFile(path.c_str());
    cFileIO file;
    if (!file.CreateExclusive(path.c_str(), kFileWrite, S_IRUSR | S_IWUSR))
        return false;
    static constexpr char kZeros[65536] = {};
    bool written = true;
    for (uint64_t left = bytes; written && left > 0; left -= std::min<uint64_t>(left, sizeof kZeros))
        written = file.WriteExact(kZeros, static_cast<uint32_t>(std::min<uint64_t>(left, sizeof kZeros)));
    written = written && file.CloseChecked();
    RemoveFile(path.c_str());
    return written;
}

// Those at the fixed names of older versions. Another package's file may have such a name.
bool HasLeftovers(const char* path, const cOtherPackagesPaths& others)
{
    for (const _guardchar<char>& leftover : {TemporaryPathOf(path), BackupPathOf(path)})
        if (GetPathType(leftover.text) == ePathType::File && IsOwnToChange(leftover.text, std::nullopt, others))
            return true;
    return false;
}

} // namespace

eStartResult cInstallContext::CompareWithInstalled()
{
    // The chosen language may have a codename of its own.
    if (!IsValidCodename(GetString(kCodenameKey)))
        return BadPackage;
    codename = GetString(kCodenameKey);
    // A package made by an older version, or edited, may name paths that depend on the process that resolves them.
    if (FindTargetOfNoOnePlace(failurePath))
        return BadTargetPath;
    if (const eStartResult result = TakeTurn(); result != Ready)
        return result;

    const cInstalledRecord record(codename.text);
    const auto recordedVersion = record.GetInteger(kVersionField);
    if (recordedVersion) {
        installedVersion = *recordedVersion;
        if (const eStartResult result = PrepareUpdate(record); result != Ready)
            return result;
    }

    installSize = GetInstallSize(kClusterSize);
    if (installSize == 0)
        return UpToDate;
    if (!recordedVersion && GetTargetFolder())
        if (const eStartResult result = FetchAndCheckItems(); result != Ready)
            return result;
    ListDeprecatedPackages();
    return Ready;
}

// What is installed may change until we hold the package's turn.
eStartResult cInstallContext::TakeTurn()
{
    if (turn.IsHeld())
        return Ready;
    switch (turn.Take(codename.text)) {
    case cLockFile::eTake::Taken:
        return FinishEarlierWork();
    case cLockFile::eTake::Busy:
        return InstallUnderWay;
    default:
        failurePath = turn.Path();
        return CannotWrite;
    }
}

eStartResult cInstallContext::FinishEarlierWork()
{
    switch (FinishInterruptedWork(turn, codename.text)) {
    case eInterruptedWork::Unusable:
        failurePath = turn.JournalPath().c_str();
        unusableJournal = true;
        return CannotWrite;
    case eInterruptedWork::Failed:
        failurePath = turn.JournalPath().c_str();
        return CannotWrite;
    default:
        return Ready;
    }
}

// A shared record is replaced there or not at all: one saved in the user's store instead would disagree with it. So
// the shared store must take the new one before any file changes. A user's own record, which hides the shared one,
// is upgraded as a first install is saved.
eStartResult cInstallContext::CheckRecordStore(const cInstalledRecord& record)
{
    auto* const both = dynamic_cast<cWIAppFullConfig*>(AppSettings());
    if (!both || !record.IsShared())
        return Ready;
    const char* const folder = both->GetSharedConfig().Folder();
    if (access(folder, W_OK) == 0 &&
        HasRoomFor(cJournalFile(turn.JournalPath()).RoomProbePath(), RecordSizeBound(folder)))
        return Ready;
    failurePath = folder;
    return CannotWrite;
}

// What a save of the records may need at most: the old file and the new record, which lists every file, in the two
// forms in which a save and the journal hold them.
uint64_t cInstallContext::RecordSizeBound(const char* folder) const
{
    constexpr uint64_t kFieldsOfAFile = 32, kOtherFields = 4096;
    struct stat status;
    uint64_t bound = kOtherFields;
    if (stat(JoinPath(folder, kRecordsKey).Text(), &status) == 0)
        bound += status.st_size;
    for (const sVUZUVInstallItem& item : installItems)
        bound += 2 * (item.target.View().size() + kFieldsOfAFile);
    return bound;
}

eStartResult cInstallContext::PrepareUpdate(const cInstalledRecord& record)
{
    if (installedVersion > packageVersion)
        return NewerInstalled;
    const _guardchar<char> folder = record.GetString(kFolderField);
    if (!IsFolderOfOnePlace(folder.Text()))
        return DamagedRecord;
    if (GetPathType(folder.Text()) != ePathType::Directory)
        return InstalledFolderMissing;

    eStartResult result = ReadInstalledFiles(record);
    if (result == Ready)
        result = ReadPreviousShortcuts(record);
    if (result == Ready)
        result = ChooseTargetFolder(folder.text);
    if (result == Ready && IsUpToDate())
        return UpToDate;
    return result == Ready ? CheckRecordStore(record) : result;
}

eStartResult cInstallContext::ReadInstalledFiles(const cInstalledRecord& record)
{
    if (record.GetInteger(kRecordedFiles.countField).value_or(0) == 0)
        return DamagedRecord;
    return ReadList(record, kRecordedFiles, installedFiles, [this](const _guardchar<char>& path) {
        sInstalledFileRec& file = installedFiles[path.text];
        file.path = path;
        if (DigestFile(path.text, file.digest))
            return Ready;
        failurePath = path;
        return CannotRead;
    });
}

eStartResult cInstallContext::ReadPreviousShortcuts(const cInstalledRecord& record)
{
    return ReadList(record, kRecordedShortcuts, previousShortcuts, [this](const _guardchar<char>& path) {
        previousShortcuts[path.text] = path;
        return Ready;
    });
}

eStartResult cInstallContext::FetchAndCheckItems()
{
    failurePath.Clear();
    failurePackage.Clear();
    if (!GetInstallItems(installItems) || installItems.IsEmpty())
        return BadPackage;
    if (FindTargetOfNoOnePlace(failurePath) || FindTargetOfNoFile(failurePath))
        return BadTargetPath;
    if (const eStartResult result = PlaceItemsDirectly(); result != Ready)
        return result;
    foundAtTargets.Clear();
    sharedTargets.Clear();
    const cOtherPackagesPaths others(codename.text);
    _guardchar<char> passedFolder;
    for (sVUZUVInstallItem& item : installItems) {
        if (const eStartResult result = CheckItem(item, others, passedFolder); result != Ready) {
            failurePath = item.target;
            return result;
        }
    }
    return Ready;
}

// A file that another package's record lists is never replaced: where it is the package's own file to the byte and
// the mode, both list it, and otherwise it is in the way.
eStartResult cInstallContext::CheckItem(sVUZUVInstallItem& item, const cOtherPackagesPaths& others,
                                        _guardchar<char>& passedFolder)
{
    if (!GetFileDigest(item.block, item.digest))
        return BadPackage;
    sInstalledFileRec* const installed = installedFiles.Find(item.target.Text());
    if (!installed)
        return CheckNewTarget(item, others, passedFolder);
    installed->seen = true;
    const bool same = installed->digest == item.digest;
    if (const sListing listing = others.WhoLists(item.target.View()); listing.by != sListing::eBy::Nobody)
        return ShareWithOthers(item, same, listing);
    item.unchanged = same && !MustRewriteForSetUserId(item);
    return item.unchanged || IsWritablePath(item.target.Text()) ? Ready : CannotWrite;
}

// For a path that the installed version doesn't own. What stands at the path itself is noted: a link that leads
// nowhere is replaced as if nothing stood there.
eStartResult cInstallContext::CheckNewTarget(sVUZUVInstallItem& item, const cOtherPackagesPaths& others,
                                             _guardchar<char>& passedFolder)
{
    const char* const path = item.target.Text();
    const ePathType own = GetOwnPathType(path);
    const ePathType type = own == ePathType::Link ? GetPathType(path) : own;
    if (type == ePathType::None) {
        foundAtTargets[path] = own == ePathType::None ? eFoundAtTarget::Nothing : eFoundAtTarget::LinkToNowhere;
        return CheckMissingTarget(path, passedFolder);
    }
    if (type != ePathType::File)
        return SpecialObject;
    FileDigest digest;
    if (!DigestFile(path, digest))
        return CannotRead;
    if (digest != item.digest)
        return ForeignFile;
    foundAtTargets[path] = eFoundAtTarget::File;
    const sListing listing = others.WhoLists(item.target.View());
    return listing.by != sListing::eBy::Nobody ? ShareWithOthers(item, true, listing) : Ready;
}

// Another package's file, which this package may list beside it only where it ships just that file. Where the other
// record may name it, the message names that package.
eStartResult cInstallContext::ShareWithOthers(sVUZUVInstallItem& item, bool sameBytes, const sListing& listing)
{
    struct stat status;
    if (!sameBytes || stat(item.target.Text(), &status) != 0 || !HasShippedMode(item, status)) {
        if (listing.by == sListing::eBy::Perhaps)
            failurePackage = listing.codename.c_str();
        return ForeignFile;
    }
    item.unchanged = true;
    sharedTargets[item.target.Text()] = true;
    return Ready;
}

// An install that was cut short after it had saved its record still has to clean up and run its script.
bool cInstallContext::IsUpToDate() const
{
    const cOtherPackagesPaths others(codename.text);
    const auto isInPlace = [&](const auto& item) {
        return item.unchanged && !HasLeftovers(item.target.Text(), others);
    };
    const auto isStillListed = [](const auto& file) { return file.value.seen; };
    return installedVersion == packageVersion && std::ranges::all_of(installItems, isInPlace) &&
           std::ranges::all_of(installedFiles, isStillListed);
}

void cInstallContext::ListDeprecatedPackages()
{
    _chainlist<sVUZUVDeprecateItem> entries;
    GetDeprecates(entries);
    for (const sVUZUVDeprecateItem& entry : entries) {
        // An older version of this very package is updated in place, within this install's turn; an uninstall of it
        // would wait for that turn.
        if (entry.name.View() == codename.View())
            continue;
        sDeprecatedPackage old;
        old.codename = entry.name;
        uint32_t major = 0;
        if (QueryInstalledUninstallCommand(entry.name.text, major, old.uninstallCommand) &&
            !old.uninstallCommand.IsEmpty() &&
            (entry.majorVersion == entry.kAnyVersion || entry.majorVersion == major) &&
            QueryInstalledDisplayName(entry.name.text, old.displayName) && !old.displayName.IsEmpty())
            deprecatedPackages.Append(std::move(old));
    }
}
