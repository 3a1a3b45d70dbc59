#pragma once

#include "app/core/install/install_context.h"
#include "app/core/install/install_listener.h"

class cFileIO;

// The install job's work on the package's files. No file is overwritten in place: all new contents go to "<file>.tmp",
// then all old files to "<file>.bkp", then the new ones into place. Whatever an interruption leaves of that, the next
// install repairs by these names. Before the first new file is made, the package's journal says what will change.
class cFilePasses
{
public:
    cFilePasses(cInstallContext& context, cInstallListener& listener) : m_context(context), m_listener(listener) {}

    // Fails when two files would need the same name, as their own or beside it.
    eInstallResult CheckNamesApart();
    eInstallResult ReplaceFiles();
    // Those of the previous version that the package no longer has. Gives the ones that could not be deleted.
    _chainlist<_guardchar<char>> RemoveDroppedFiles() const;
    void RemoveBackups() const;

private:
    using Item = sVUZUVInstallItem;

    eInstallResult Recover();
    eInstallResult WriteDown();
    eInstallResult Unpack();
    void RemoveUnpackedFiles() const;
    eInstallResult BackUp();
    eInstallResult Apply();

    eInstallResult ForEachItem(eInstallResult (cFilePasses::*handle)(const Item&));
    void NoticeVanishedFiles();
    eInstallResult RecoverItem(const Item& item);
    eInstallResult UnpackItem(const Item& item);
    bool MakeFolderOf(const char* path);
    eInstallResult WriteContents(cFileIOTarget& data, cFileIO& file);
    eInstallResult SyncBeforeReplacing();
    eInstallResult BackUpItem(const Item& item);
    eInstallResult ApplyItem(const Item& item);
    eInstallResult Fail(eInstallResult result, const _guardchar<char>& path);

    cInstallContext& m_context;
    cInstallListener& m_listener;
    int m_nextStep = 0;
    _guardchar<char> m_madeFolder;             // that of the file unpacked last
    _chainlist<_guardchar<char>> m_newFolders; // made for the new files, each after its parent
    _ordtree<const Item*, bool> m_vanished;    // the listener has no steps for these
    _chainlist<const Item*> m_backedUp;
};
