#pragma once

#include "fonts/providers/postscript/cff_loader.h"
#include "fonts/providers/sfnt/opentype_provider.h"

// An OpenType face with CFF outlines. Its tables give the character map and the metrics; all that concerns a glyph is
// left to the loader of the 'CFF ' table.
class cOTFOpenTypeGlyphsProvider : public cOpenTypeGlyphsProvider
{
public:
    eFontFormat GetFormat() const override { return eFontFormat::OpenTypeCff; }
    void Unload() override
    {
        cOpenTypeGlyphsProvider::Unload();
        m_loader.Unload();
    }

    int64_t GetGlyphCount() const override { return m_loader.GetGlyphCount(); }
    bool IsCidKeyed() const override { return m_loader.IsCidKeyed(); }
    const sGlyphOutline& GetGlyph(uint16_t glyph) override { return m_loader.GetGlyph(glyph); }
    GlyphMaskLease GetGlyphMask(uint16_t glyph, const sGlyphOutline& outline) override
    {
        return m_loader.GetGlyphMask(glyph, outline);
    }

    bool SetGlyphAdvanceUnits(uint16_t glyph, float units) override
    {
        return m_loader.SetGlyphAdvanceUnits(glyph, units);
    }
    bool SetGlyphAdvanceEm(uint16_t glyph, float advance) override
    {
        return m_loader.SetGlyphAdvanceEm(glyph, advance);
    }
    bool SetCharAdvance(uint16_t code, float advance) override { return m_loader.SetCharAdvance(code, advance); }
    float GetCharAdvance(uint16_t code) const override { return m_loader.GetCharAdvance(code); }
    void SetDefaultAdvance(float advance) override { m_loader.SetDefaultAdvance(advance); }

private:
    // The loader reads on a budget of its own, so a second table is not read. It refuses 'CFF2' by its version.
    bool OnTable(const sSfntTable& table) override
    {
        const bool hasOutlines = table.tag == SfntTag("CFF ") || table.tag == SfntTag("CFF2");
        return !hasOutlines || (!m_loader.IsLoaded() && m_loader.Parse(m_file, table.offset));
    }

    cPDFFontType1CLoader m_loader;
};
