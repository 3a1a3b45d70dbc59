#pragma once

#include "controls/list_view/list_view.h"
#include "system/files/dir_listing.h"

// The file dialog's list: the entries of a folder, or the places, with their names, dates, types and sizes. A row's id
// is its entry's index. For the GUI thread.
class cFileListChild : public cListViewChild
{
public:
    struct sSelector {
        const char* pattern = nullptr; // for regular files
        bool showHidden = false;
    };

    // Takes the listing over. The list is empty until it is filled.
    void SetListing(cDirListing listing);
    // With `sorted` the folders come first, each kind in the order of the names. `selectName` may be null.
    void Fill(const sSelector& selector, bool sorted, const char* selectName);

    // Empty for the places.
    const char* GetFolder() const { return m_listing.GetPath(); }
    bool HasFolder() const { return *GetFolder(); }
    const sDirListingEntry* GetEntry(int row) const { return m_listing.GetEntry(row); }
    _guardchar<char> GetEntryPath(int row) const;
    bool IsFile(int row) const;
    // A folder or a place.
    bool CanEnter(int row) const;

    void OnCreate() override;

private:
    void AddEntry(int row, const sDirListingEntry& entry);

    cDirListing m_listing;
};
