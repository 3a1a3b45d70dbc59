#pragma once

#include "system/files/dir_listing.h"

// The labels of the home folder and of the root, in the user's language.
struct sBrowseRootLabels {
    const char* home = "";
    const char* fileSystem = "";
};

// Fills the listing with the places that the file dialogs start from: the home folder, the root, and the volumes
// mounted below /media. Each has its path as name, a label and the type Root. Always true.
bool ListBrowseRoots(cDirListing& listing, const sBrowseRootLabels& labels);
