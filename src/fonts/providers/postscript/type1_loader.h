#pragma once

#include "base/ordtree.h"
#include "fonts/providers/postscript/charstring_font.h"
#include "fonts/providers/postscript/font_text.h"

#include <string>

// A Type 1 font, in PFB segments or as text with a binary encrypted part. It is read and decrypted whole at the load.
class cPDFFontType1PSLoader : public cCharStringFont
{
public:
    static FoundFaces Probe(cFontFile& file, eProbeDepth depth);

    eFontFormat GetFormat() const override { return eFontFormat::Type1; }
    // The encrypted part may come in a file of its own.
    bool LoadFontProgram(cFontFile& file, cFontFile* encryptedPart);
    void Unload() override;
    // The font's own /Encoding comes first; texts are mapped without it.
    uint16_t MapCharToGlyph(uint16_t code) const override;

    cFontBytes GetCharString(uint16_t glyph) override;
    cByteReader GetSubr(int number) const override;

private:
    bool ReadFace(int faceIndex) override;
    int GetCharStringType() const override { return 1; }
    uint16_t MapTextUnit(uint16_t unit) const override { return m_codes.GlyphOf(unit); }

    bool ParseFontDict(std::string_view clearText);
    void ParseEncoding(cFontText text);
    bool ParsePrivate(std::string_view encrypted);
    void ParseSubrs(cFontText& text);
    bool ParseCharStrings(cFontText text);

    _ordtree<uint16_t, uint16_t> m_encoding; // the font's own codes to the codes of their names
    std::vector<std::string> m_subrs, m_charStrings;
};
