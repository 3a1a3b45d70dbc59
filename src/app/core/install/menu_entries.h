// The package's menu entries, replaced as its files are: every new entry is written beside its name and renamed over
// it, and the previous version's entries are moved aside until the record is saved. The package's journal lists them
// all before the first one changes, so that the next operation of the package can put them back. One thread uses an
// object at a time.
#pragma once

#include "app/core/install/install_context.h"
#include "app/core/install/results.h"

#include <string>
#include <vector>

class cMenuEntries
{
public:
    explicit cMenuEntries(cInstallContext& context) : m_context(context) {}

    // Fills the context's new shortcuts. What fails is left for the job to undo with the rest of the install. The
    // journal also lists the files that the install makes later beside others on its way.
    eInstallResult Replace(const std::vector<std::string>& madeOnTheWay);
    // Once the record is saved: the previous entries go.
    void RemoveAsides() const;

private:
    struct sEntry {
        std::string path;
        std::string text; // empty for an entry of the previous version that goes
    };

    void Plan();
    eInstallResult WriteDown(const std::vector<std::string>& madeOnTheWay);
    eInstallResult WriteNew();
    eInstallResult MoveAside();
    eInstallResult Apply();

    cInstallContext& m_context;
    std::vector<sEntry> m_entries; // the new ones in the package's order, then those that go
};
