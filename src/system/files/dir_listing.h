#pragma once

#include "base/guardchar.h"
#include "system/files/file_system.h"
#include "system/files/file_times.h"

#include <vector>

struct sDirListingEntry {
    _guardchar<char> name{};
    _guardchar<char> label{}; // the text to show in place of the name, or empty
    uint64_t size = 0;
    ePathType type = ePathType::None;
    bool hidden = false;
    sDateTime modified{};
};

// The entries of one folder, in the order in which the system gave them. One thread uses it at a time.
class cDirListing
{
public:
    // Follows links, and leaves out what can't be examined; with `plainOnly`, also all but folders and regular files.
    // On failure the listing is empty.
    bool Read(const char* folder, bool plainOnly);
    // Makes it a listing of no folder, whose names are whole paths.
    void Assign(std::vector<sDirListingEntry> entries);
    // Keeps the folder's path.
    bool Clear();

    // Never null.
    const char* GetPath() const { return m_path.Text(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const sDirListingEntry* GetEntry(int index) const;
    bool GetEntryPath(int index, _guardchar<char>& path) const;
    bool GetEntryFileTimes(int index, sFileTimes& times) const;

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    _guardchar<char> m_path;
    std::vector<sDirListingEntry> m_entries;
};
