#pragma once

#include "fonts/character_map.h"
#include "fonts/font_probe.h"
#include "fonts/glyph_provider.h"
#include "fonts/providers/postscript/charstring.h"

// What Type 1 and CFF fonts share: glyphs that are charstrings, found through the codes of their names.
class cCharStringFont : public cPDFType1CharStringProvider, public cGlyphDataProvider
{
public:
    void Unload() override;
    // An index outside the face gives the missing glyph.
    const sGlyphOutline& GetGlyph(uint16_t glyph) override;
    // The text also ends at a zero unit.
    bool MapTextToGlyphs(const unsigned short* text, int64_t length, _typebuf<unsigned short>& glyphs) const override;

    int64_t GetCharStringCount() const override { return GetGlyphCount(); }
    cFontBytes GetCharStringForCode(uint16_t code) override;

protected:
    // The one face of a file, for a probe. These formats say nothing of their coverage beyond Basic Latin.
    static FoundFaces OnlyFace(std::unique_ptr<cGlyphDataProvider> provider, std::string_view family = {},
                               bool bold = false, bool italic = false);

    virtual int GetCharStringType() const = 0;
    // Takes the box from design units to em, once the font matrix is known.
    void SetBox(const sFaceBox& box);
    void BuildGlyph(sGlyphOutline& outline, uint16_t glyph) override;

    cCharacterMap m_codes;

private:
    float GetDefaultAdvance() const;
    void ScaleToEm(sGlyphOutline& outline) const;
};
