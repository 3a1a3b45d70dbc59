#pragma once

#include "fonts/providers/postscript/cff_structures.h"
#include "fonts/providers/postscript/charstring_font.h"

// A font in the Compact Font Format, version 1: a file of its own, or the outlines of an OpenType font. Advances are
// estimated unless they are set from outside. The local subroutines of CID-keyed fonts are not read.
class cPDFFontType1CLoader : public cCharStringFont
{
public:
    static FoundFaces Probe(cFontFile& file, eProbeDepth depth);

    eFontFormat GetFormat() const override { return eFontFormat::BareCff; }
    // Loads the CFF data that starts at an offset of a file.
    bool Parse(const cFontFile& file, uint64_t offset);
    void Unload() override;
    bool IsCidKeyed() const override { return m_dict.isCidKeyed; }
    uint16_t MapCharToGlyph(uint16_t code) const override;
    // A CID-keyed font takes a CID.
    bool SetGlyphAdvanceEm(uint16_t glyph, float advance) override;

    cFontBytes GetCharString(uint16_t glyph) override { return ReadGlyphData(glyph); }
    cByteReader GetSubr(int number) const override { return SubrOf(m_localSubrs, number); }
    cByteReader GetGlobalSubr(int number) const override { return SubrOf(m_globalSubrs, number); }

private:
    static constexpr size_t kCodeTableSize = 256;

    bool ReadFace(int faceIndex) override { return faceIndex == 0 && ReadProgram(0); }
    int GetCharStringType() const override { return m_dict.charStringType; }
    cByteReader SubrOf(const cCffIndex& subrs, int number) const;

    bool ReadProgram(uint64_t start);
    bool ReadPrivate(uint64_t start);
    void TakeFaceValues(std::string_view fontName, const cCffIndex& strings);
    bool ReadCharStrings(uint64_t position);
    bool ReadEncoding(uint64_t position);
    bool ReadCharset(uint64_t position, const cCffIndex& strings);
    uint16_t CodeOfString(uint16_t id, const cCffIndex& strings) const;

    sCffDict m_dict;
    cCffIndex m_localSubrs, m_globalSubrs;
    std::vector<uint16_t> m_codeTable; // glyphs by the font's own 8-bit codes; empty without an Encoding
};
