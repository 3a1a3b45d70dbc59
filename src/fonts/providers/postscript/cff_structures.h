// The INDEX and DICT structures of the Compact Font Format.
#pragma once

#include "fonts/glyph_provider.h"

#include <optional>
#include <vector>

// A list of byte strings. Positions are those of the font file.
class cCffIndex
{
public:
    // The offsets alone, and then the entries too.
    bool Read(cFontFile& file, uint64_t position);
    bool ReadWithData(cFontFile& file, uint64_t position);

    int Count() const { return m_offsets.empty() ? 0 : m_offsets.size() - 1; }
    uint64_t End() const { return m_beforeData + (m_offsets.empty() ? 1 : m_offsets.back()); }
    sGlyphLocation Location(int entry) const;
    // Failed for a number outside the list.
    cByteReader Entry(int64_t entry) const;
    std::string_view Text(int64_t entry) const;

private:
    std::vector<uint32_t> m_offsets; // counted from the byte before the data
    uint64_t m_beforeData = 0;
    cFontBytes m_data;
};

// What the Top DICT and the Private DICT say. Offsets count from the start of the CFF data; 0 is none.
struct sCffDict {
    // Adds one DICT's values. `dataSize` bounds its offsets.
    bool Read(cByteReader in, uint64_t dataSize);

    // String ids.
    int fullName = 0, familyName = 0, weight = 0;
    uint32_t charset = 0, encoding = 0, charStrings = 0;
    uint32_t privateSize = 0, privateOffset = 0;
    uint32_t subrs = 0; // from the Private DICT
    int charStringType = 2;
    bool isCidKeyed = false;
    float italicAngle = 0;
    sFaceBox box;
    std::optional<sAffineMatrix> matrix;
    std::optional<float> underlinePosition, underlineThickness;

private:
    bool Apply(int code, std::span<const float> operands, uint64_t dataSize);
};
