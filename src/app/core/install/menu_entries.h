// The package's menu entries, replaced as its files are: every new entry is written at a name of this install's own
// and renamed over its path, and the previous version's entries are moved aside to such names until the record is
// saved. Another package may have an entry of the same name and write it at any time; the last one renamed into place
// stands. The package's journal lists them all before the first one changes, so that the next operation of the package
// can put them back. One thread uses an object at a time.
#pragma once

#include "app/core/install/install_context.h"
#include "app/core/install/install_manager.h"
#include "app/core/install/results.h"

#include <string>
#include <vector>

class cMenuEntries
{
public:
    explicit cMenuEntries(cInstallContext& context) : m_context(context) {}

    // Fills the context's new shortcuts. What fails is left for the job to undo with the rest of the install. The
    // journal also lists the manager's drafts, which the install makes later.
    eInstallResult Replace(const sManagerDrafts& manager);
    // Once the record is saved: the previous entries go. False when one stays.
    bool RemoveAsides() const;

private:
    struct sEntry {
        std::string path;
        std::string text; // empty for an entry of the previous version that goes
    };

    void Plan();
    eInstallResult WriteDown(const sManagerDrafts& manager);
    eInstallResult WriteNew();
    eInstallResult MoveAside();
    eInstallResult Apply();

    cInstallContext& m_context;
    std::vector<sEntry> m_entries; // the new ones in the package's order, then those that go
};
