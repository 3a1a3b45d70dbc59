#pragma once

#include "app/core/install/install_context.h"
#include "app/core/install/install_listener.h"
#include "app/core/made_folders.h"
#include "app/core/own_paths.h"

#include <memory>
#include <optional>

class cFileIO;

// The install job's work on the package's files. No file is overwritten in place: all new contents go to drafts beside
// them, then every old file gets a second name aside, then the new ones replace them. The old files keep their paths
// all the while, so that no other package finds one free; where the file system has no links they are moved aside.
// Drafts and set-aside names are this install's own, "<file>.<random>.tmp" and "<file>.<random>.bkp", so that no other
// install meets them. Before the first draft is made, the package's journal lists them and what will change, and then
// which folders this install made for them; once all are made, it says which file each is, so that an undo removes a
// file only while it is the one that this install put there, and a folder only where this install made it. A new file
// goes where nothing stands, and fails the install when another package has put a file there meanwhile.
class cFilePasses
{
public:
    cFilePasses(cInstallContext& context, cInstallListener& listener) : m_context(context), m_listener(listener) {}

    // Fails when two files would need the same name, as their own or beside it.
    eInstallResult CheckNamesApart();
    eInstallResult ReplaceFiles();
    // Those of the previous version that the package no longer has. Gives the ones that could not be deleted. The first
    // that stays because another package's record may name it becomes the failure path, with that package.
    // The files of the previous version that the new one lacks, and then the folders that the record's installs made
    // and that are left empty, where it says which (RemoveDroppedFile); gives those that could not be deleted.
    _chainlist<_guardchar<char>> RemoveDroppedFiles(const std::optional<tMadeFolders>& made) const;
    void NoteWhyKept(const char* path, const cOtherPackagesPaths& others) const;
    // False when one stays.
    bool RemoveBackups() const;

private:
    using Item = sVUZUVInstallItem;

    eInstallResult Recover();
    eInstallResult WriteDown();
    eInstallResult MakeFolders();
    eInstallResult Unpack();
    void RemoveUnpackedFiles() const;
    eInstallResult NoteDrafts();
    eInstallResult BackUp();
    eInstallResult Apply();

    eInstallResult ForEachItem(eInstallResult (cFilePasses::*handle)(const Item&));
    void LookAtOtherPackages();
    void NoticeVanishedFiles();
    bool IsTakenSinceTheComparison(const Item& item) const;
    bool StillLeadsNowhere(const Item& item) const;
    eInstallResult RecoverItem(const Item& item);
    eInstallResult FailToMakeFolder(const std::string& path);
    eInstallResult UnpackItem(const Item& item);
    bool MakeFolderOf(const char* path);
    eInstallResult WriteContents(cFileIOTarget& data, cFileIO& file);
    eInstallResult SyncBeforeReplacing();
    eInstallResult BackUpItem(const Item& item);
    bool AskToTryAgain(const char* path);
    eInstallResult ApplyItem(const Item& item);
    eInstallResult Fail(eInstallResult result, const _guardchar<char>& path);
    eInstallResult Fail(eInstallResult result, const std::string& path);
    eInstallResult FailTakenMeanwhile(const Item& item);
    // The journal's list of the item's draft and set-aside names.
    const sPackageJournal::sFile& JournalFileOf(const Item& item) const;
    sPackageJournal::sFile& JournalFileOf(const Item& item);

    cInstallContext& m_context;
    cInstallListener& m_listener;
    int m_nextStep = 0;
    _guardchar<char> m_madeFolder;             // that of the file unpacked last
    _chainlist<_guardchar<char>> m_newFolders; // made for the new files, each after its parent
    _ordtree<const Item*, bool> m_vanished;    // the listener has no steps for these
    _chainlist<const Item*> m_backedUp;
    _ordtree<const Item*, size_t> m_journalFiles;  // the index of each changed item's file in the journal
    std::unique_ptr<cOtherPackagesPaths> m_others; // as the pass that runs last looked
};
