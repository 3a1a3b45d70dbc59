// PYXF, the program's own font format, little-endian: a header, a table of code runs with the length of each glyph, and
// the glyphs, whose coordinates are single bytes. tools/make_built_in_faces.py writes it.
#pragma once

#include "base/guardchar.h"
#include "fonts/font_file.h"
#include "fonts/glyph_outline.h"
#include "fonts/unicode_ranges.h"

struct sCustomGlyphsHeader {
    static constexpr uint32_t kSize = 83;

    // False for a file of another format.
    bool Read(cFontFile& file);
    // Whether every length that the face can hold is finite.
    bool HasUsableGeometry() const;

    float EmX(uint8_t x) const { return x / xScale + xOrigin; }
    float EmY(uint8_t y) const { return y / yScale + yOrigin; }

    _guardchar<char> faceName;
    sUnicodeRanges ranges;
    // Coordinate steps per em.
    float xScale = 0;
    float yScale = 0;
    // In em.
    float xOrigin = 0;
    float yOrigin = 0;
    float ascent = 0;
    float descent = 0;
    uint32_t codeTableSize = 0;
    // Without glyph 0.
    uint16_t glyphCount = 0;
    bool bold = false;
    bool italic = false;
};

// Data that breaks off leaves the glyph without points, but with its width if that was there.
void DecodeCustomGlyph(cByteReader& in, const sCustomGlyphsHeader& header, sGlyphOutline& outline);
