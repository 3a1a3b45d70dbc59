// The folders that a package's installs made on their way to its install folder and to its files. The record keeps
// them, so that the uninstall takes away those and no folder that stood before. Any thread may call these functions.
#pragma once

#include "base/chainlist.h"
#include "base/guardchar.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

class cInstalledRecord;
class cOtherPackagesPaths;

struct sMadeFolder {
    std::string path;
    std::string identity; // FolderIdentityText, once it was made

    bool operator==(const sMadeFolder&) const = default;
};

// Each after the folder that holds it.
using tMadeFolders = std::vector<sMadeFolder>;

// The folders that the installs of the record's package made. Nothing where the record was written before records
// kept them: its install made the install folder and those in it without saying which. No record made none.
std::optional<tMadeFolders> ReadMadeFolders(const cInstalledRecord& record);

// Those that the paths name, as they stand now that they were made.
tMadeFolders NoteMadeFolders(const _chainlist<_guardchar<char>>& paths);

// The folders that the installs of other packages made and that stand on the way to these folders, themselves
// included: the package shares them, and whichever uninstall comes last takes them.
tMadeFolders SharedMadeFolders(const char* codename, const std::set<std::string>& folders);

// What the record of an install keeps: the folders that the installed version's record named, where the same folder
// still stands there, those that it shares, and those that this install made. Nothing where the installed version's
// record says nothing, whose uninstall then takes what it always took.
std::optional<tMadeFolders> MadeFoldersToRecord(const std::optional<tMadeFolders>& installed,
                                                const tMadeFolders& shared, const tMadeFolders& madeNow);

// Removes each of them that is empty, those deeper in first, unless another folder stands at its path now or another
// package's record names it. The folder `kept` stays, as the install folder that a new version's record names does.
void RemoveEmptyMadeFolders(const tMadeFolders& folders, const cOtherPackagesPaths& others, const char* kept = nullptr);

// A file of the previous version that an upgrade drops, or the finish of an interrupted one. Where the record says
// which folders the installs made, the file goes alone, and RemoveEmptyMadeFolders takes those folders once all are
// dropped: a folder that stood before stays, however empty. Else the folders that it leaves empty in the install
// folder go, but not that folder itself, as they always went.
bool RemoveDroppedFile(const char* path, const char* installFolder, const std::optional<tMadeFolders>& made);
