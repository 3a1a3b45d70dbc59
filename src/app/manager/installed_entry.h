#pragma once

#include "app/core/update/update_check.h"
#include "raster/picture.h"

#include <vector>

// A program of the package, which the manager window offers to start.
struct sControlLink {
    _guardchar<char> name;
    _guardchar<char> command;
};

// What the manager window shows of one package.
struct sInstalledEntry {
    bool HasUpdate() const { return newest.IsNewerThan(version); }

    _guardchar<char> id;
    _guardchar<char> name;
    cPicture icon16;
    cPicture icon48;
    uint64_t version = 0;
    sUpdateOffer newest;
    _guardchar<char> installDate;
    // Web addresses.
    _guardchar<char> publisher;
    _guardchar<char> support;
    _guardchar<char> updates;
    std::vector<sControlLink> controlLinks;
};

// All but `newest`; nothing for a record without a version. Any thread may call it.
std::optional<sInstalledEntry> ReadInstalledEntry(const char* id);
