#pragma once

#include "fonts/providers/sfnt/directory.h"
#include "fonts/unicode_ranges.h"

// What is used of the 'OS/2' table, in design units. Bytes that a short table lacks read as 0.
struct sOs2Table {
    bool Read(cFontFile& file, const sSfntTable& table);

    uint16_t averageWidth = 0;
    sUnicodeRanges ranges;
    bool italic = false;
    bool bold = false;
    uint16_t firstCharIndex = 0;
    int16_t typoAscender = 0;
    int16_t typoDescender = 0;
};
