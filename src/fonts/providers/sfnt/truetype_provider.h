#pragma once

#include "fonts/providers/sfnt/opentype_provider.h"

// An sfnt face with the quadratic outlines of the 'glyf' table. Hints are ignored.
class cTTFOpenTypeGlyphsProvider final : public cOpenTypeGlyphsProvider
{
public:
    eFontFormat GetFormat() const override { return eFontFormat::TrueType; }
    void Unload() override;

private:
    bool OnTable(const sSfntTable& table) override;
    bool OnTablesRead() override;
    void BuildGlyph(sGlyphOutline& outline, uint16_t glyph) override;
    void DecodeGlyph(sGlyphOutline& outline, uint16_t glyph);

    sSfntTable m_loca;
    sSfntTable m_glyf;
};
