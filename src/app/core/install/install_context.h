#pragma once

#include "app/core/install/results.h"
#include "app/core/made_folders.h"
#include "app/core/package_journal.h"
#include "app/core/package_turn.h"
#include "app/core/self/version.h"
#include "base/ordtree.h"
#include "base/str_key.h"
#include "package/package.h"
#include "system/files/file_system.h"

class cInstalledRecord;

// An installed package that the new one replaces.
struct sDeprecatedPackage {
    _guardchar<char> codename;
    _guardchar<char> displayName;
    _guardchar<char> uninstallCommand;
    bool selected = true;
    int removalFailed = 0; // the uninstaller's wait status, or -1
};

// A file of the installed version.
struct sInstalledFileRec {
    _guardchar<char> path;
    FileDigest digest{};
    bool seen = false; // the new package lists it too
};

// What the comparison found at a target path that the installed version doesn't own. The install job holds what
// stands there when it writes its journal to this: where nothing stood, another package may have put its file since.
enum class eFoundAtTarget { Nothing, LinkToNowhere, File };

class cOtherPackagesPaths;
struct sListing;

// A package together with the state of its install. One thread uses it at a time.
class cInstallContext : public cVUZUVFile
{
public:
    static constexpr uint32_t kMapDepthLimit = 2048;

    cInstallContext(const char* program, const char* package, uint32_t offset)
        : programPath(program), packagePath(package), byteOffset(offset)
    {}

    // Reads the package, and fills the codename, the package version and the languages, of which there is at least one.
    eStartResult OpenPackage();
    // Once the language is set; takes the package's turn, which InstallPackage gives up. An update gets the installed
    // folder as its target. Where the target folder is then known, the install items are fetched and their paths
    // tested.
    eStartResult CompareWithInstalled();
    // Null until it is known.
    const char* GetTargetFolder() const { return GetString(kTargetFolderKey); }
    // The target folder or, while that is not known, the package's folder below /usr/lib.
    _guardchar<char> ProposeTargetFolder() const;
    // For a first install: enters the folder, fetches the install items anew and tests their paths.
    eStartResult ChooseTargetFolder(const char* folder);
    // Installs without any question, below /usr/lib unless the target folder is known. Gives the exit code.
    int RunSilent();
    // Whether the install job stopped because another program put a file at a target meanwhile, which is then the
    // failure path. One that the user stopped names none.
    bool WasTakenMeanwhile() const { return jobResult == eInstallResult::Aborted && !failurePath.IsEmpty(); }

    // Where a path that the package names leads: the direct path (DirectPathOf) at which its install items were
    // placed when they were fetched, or that of any other path as it leads now, or the path as it stands where it has
    // none. The files, the menu entries' programs and icons, the run items, the package's icon and the record all take
    // their paths from here, so that each names the file where the install put it.
    _guardchar<char> PlaceOf(const _guardchar<char>& path) const;
    bool GetPlacedMenuItems(_chainlist<sVUZUVMenuItem>& items) const;
    bool GetPlacedRunItems(_chainlist<sVUZUVRunItem>& items) const;
    bool GetPlacedIconPath(_guardchar<char>& path) const;

    _guardchar<char> programPath;
    _guardchar<char> packagePath;
    _guardchar<char> codename;
    _guardchar<char> failurePath; // what the last failure concerns
    // With ForeignFile and KeptForAnotherRecord, where another package's record may name the file by a path whose place
    // nobody can tell.
    _guardchar<char> failurePackage;
    // What stood at the failure path where the install job stopped because another program put it there meanwhile.
    ePathType foundMeanwhile = ePathType::None;
    // With CannotWrite, where the failure path is the package's journal, which can't be acted on.
    bool unusableJournal = false;
    eInstallResult jobResult = eInstallResult::Done;
    uint32_t byteOffset;
    uint64_t installedVersion = kUnknownVersion;
    uint64_t packageVersion = kUnknownVersion;
    uint64_t installSize = 0;
    _chainlist<int> languages;
    _chainlist<sDeprecatedPackage> deprecatedPackages;
    _chainlist<sVUZUVInstallItem> installItems;
    // What the installed version's record lists and is still there, by path.
    _ordtree<cStrKey, sInstalledFileRec> installedFiles{kMapDepthLimit};
    _ordtree<cStrKey, _guardchar<char>> previousShortcuts{kMapDepthLimit};
    _chainlist<_guardchar<char>> newShortcuts;
    // By path, for every install item that the installed version doesn't own.
    _ordtree<cStrKey, eFoundAtTarget> foundAtTargets{kMapDepthLimit};
    // By path, the targets that another package's record listed, to the byte and the mode as this package ships them:
    // they stay as they are, modes included.
    _ordtree<cStrKey, bool> sharedTargets{kMapDepthLimit};
    cPackageTurn turn;
    // What the install job has written down before it changes the first file.
    sPackageJournal journal;
    // The folders that the install job made for the install folder and the files, once they are all unpacked.
    tMadeFolders madeFolders;

private:
    // By the path that the package spells, the direct path at which PlaceItemsDirectly put that install item.
    _ordtree<cStrKey, _guardchar<char>> m_placedTargets{kMapDepthLimit};

    bool AreNamesValid() const;
    eStartResult TakeTurn();
    eStartResult FinishEarlierWork();
    eStartResult PrepareUpdate(const cInstalledRecord& record);
    eStartResult CheckRecordStore(const cInstalledRecord& record);
    uint64_t RecordSizeBound(const char* folder) const;
    eStartResult ReadInstalledFiles(const cInstalledRecord& record);
    eStartResult ReadPreviousShortcuts(const cInstalledRecord& record);
    eStartResult FetchAndCheckItems();
    eStartResult PlaceItemsDirectly();
    eStartResult CheckItem(sVUZUVInstallItem& item, const cOtherPackagesPaths& others, _guardchar<char>& passedFolder);
    eStartResult CheckNewTarget(sVUZUVInstallItem& item, const cOtherPackagesPaths& others,
                                _guardchar<char>& passedFolder);
    eStartResult ShareWithOthers(sVUZUVInstallItem& item, bool sameBytes, const sListing& listing);
    bool IsUpToDate() const;
    void ListDeprecatedPackages();
};
