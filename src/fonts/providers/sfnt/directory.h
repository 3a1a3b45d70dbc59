// The container that TrueType fonts, OpenType fonts and their collections share.
#pragma once

#include "fonts/font_file.h"

#include <vector>

consteval uint32_t SfntTag(const char (&name)[5])
{
    return name[0] << 24 | name[1] << 16 | name[2] << 8 | name[3];
}

enum class eOutlineKind { Cff, TrueType };

struct sSfntTable {
    // The first `count` bytes; failed when the table is shorter.
    cFontBytes ReadStart(cFontFile& file, uint64_t count) const
    {
        return count <= length ? file.Read(offset, count) : cFontBytes();
    }

    uint32_t tag = 0;
    uint64_t offset = 0;
    uint32_t length = 0;
};

// The tables of one face, in the file's order.
struct sSfntDirectory {
    // False for anything but a single face, so a collection can't hold a collection.
    bool Read(cFontFile& file, uint64_t offset);
    bool Has(uint32_t tag) const;

    eOutlineKind outlineKind = eOutlineKind::TrueType;
    std::vector<sSfntTable> tables;
};

// Where the directories lie: those that a collection lists, none if it is broken, and offset 0 for any other file.
std::vector<uint32_t> ReadFaceOffsets(cFontFile& file);
