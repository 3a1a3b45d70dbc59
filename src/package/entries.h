// What a package lists: the entries as they are stored, which name their texts by key, and the items that the installer
// gets, with the texts and paths resolved.
#pragma once

#include "base/buffers.h"
#include "base/chainlist.h"
#include "base/guardchar.h"
#include "package/data_blocks.h"

#include <cstdint>

struct sStrPair {
    _guardchar<char> folder; // the key of a folder path, or kTargetFolderKey
    _guardchar<char> path;   // relative to that folder
};

// Three octal digits, or kNotGiven three times.
struct sFileMode {
    static constexpr uint8_t kNotGiven = 8;

    uint8_t owner = kNotGiven;
    uint8_t group = kNotGiven;
    uint8_t others = kNotGiven;

    bool IsGiven() const { return owner < kNotGiven && group < kNotGiven && others < kNotGiven; }
    bool IsValid() const { return IsGiven() || *this == sFileMode(); }
    unsigned Permissions() const { return owner << 6 | group << 3 | others; }
    bool operator==(const sFileMode&) const = default;
};

struct sPkgMenuEntry {
    _guardchar<char> nameKey;
    _guardchar<char> commentKey;
    sStrPair program;
    _guardchar<char> argumentsKey;
    sStrPair icon;
    uint8_t flag = 0; // odd: start the program as root
};

struct sPkgInstallEntry {
    uint32_t block = 0;
    sStrPair target;
    _chainlist<int> languages; // empty for all
    bool x32 = true;
    bool x64 = true;
    bool setUserId = false;
    sFileMode mode;
};

struct sPkgRunEntry {
    _guardchar<char> labelKey;
    sStrPair program;
    _guardchar<char> argumentsKey;
    bool checked = false;
};

struct sPkgDeprecatesEntry {
    static constexpr uint16_t kAnyVersion = 0xFFFF;

    _guardchar<char> name;
    uint16_t majorVersion = kAnyVersion;
};

struct sPkgSettingsEntry {
    _guardchar<char> name;
    _typebuf<unsigned char> value;
};

// The arguments, the icon and the comment are null where the package gives none.
struct sVUZUVMenuItem {
    _guardchar<char> name;
    _guardchar<char> program;
    _guardchar<char> arguments;
    _guardchar<char> icon;
    _guardchar<char> comment;
    bool asRoot = false;
};

struct sVUZUVInstallItem {
    _guardchar<char> target;
    uint32_t block = 0;
    sFileMode mode;
    FileDigest digest{};
    bool setUserId = false;
    bool unchanged = false; // the installer's mark for a file that is already in place
};

struct sVUZUVRunItem {
    _guardchar<char> program;
    _guardchar<char> arguments;
    _guardchar<char> label;
    bool checked = false;
};

using sVUZUVDeprecateItem = sPkgDeprecatesEntry;
