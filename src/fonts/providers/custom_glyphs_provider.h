#pragma once

#include "fonts/character_map.h"
#include "fonts/font_probe.h"
#include "fonts/providers/custom_glyphs_format.h"

#include <vector>

// A face in the program's own format. It can borrow the glyphs that it lacks from a second one.
class cCustomGlyphsProvider final : public cGlyphDataProvider
{
public:
    static FoundFaces Probe(cFontFile& file, eProbeDepth depth);

    // The borrowed glyphs get the indexes after this face's own. Both faces are loaded, and the fallback is not
    // destroyed while this one is in use. False when the fallback maps no code.
    bool MergeFallback(cCustomGlyphsProvider* fallback);

    eFontFormat GetFormat() const override { return eFontFormat::BuiltIn; }
    void Unload() override;
    float GetAscent() const override { return m_header.ascent; }
    float GetDescent() const override { return m_header.descent; }
    uint16_t MapCharToGlyph(uint16_t code) const override;
    // Stops at a terminator also inside the length.
    bool MapTextToGlyphs(const unsigned short* text, int64_t length, _typebuf<unsigned short>& glyphs) const override;
    const sGlyphOutline& GetGlyph(uint16_t glyph) override;

private:
    bool ReadFace(int faceIndex) override;
    bool ReadCodeTable();
    void BuildGlyph(sGlyphOutline& outline, uint16_t glyph) override;
    float GetUnitScale() const override { return 1; }

    sCustomGlyphsHeader m_header;
    cCharacterMap m_ownCodes;

    cCustomGlyphsProvider* m_fallback = nullptr;
    cCharacterMap m_borrowedCodes;
    // The fallback's index of each borrowed glyph.
    std::vector<uint16_t> m_borrowedGlyphs;
};
