#pragma once

#include "app/manager/installed_entry.h"
#include "controls/list_view/list_view.h"
#include "raster/picture_map.h"

// The manager window's list, which owns the entries that it shows. For the GUI thread.
class cPackageList : public cListViewChild
{
public:
    // Once the list is attached.
    void Build();

    void SetEntries(std::vector<sInstalledEntry> entries);
    // Rows count from 0. Null for a row that is not there; valid until the next SetEntries.
    sInstalledEntry* EntryAt(int row);
    // The row of the package with this codename, or -1.
    int RowOf(const char* id) const;
    int RowCount() const { return static_cast<int>(m_entries.size()); }

private:
    void StyleHeader();
    void AddEntryRow(int row, sInstalledEntry& entry);

    std::vector<sInstalledEntry> m_entries;
    cPictureMap m_icons; // by row
};
