#include "fonts/providers/sfnt/truetype_provider.h"

#include "fonts/providers/sfnt/truetype_outline.h"

namespace {

// For a glyph with neither an advance nor an outline, as a share of the font's average width.
constexpr float kFallbackWidth = 0.7f;

} // namespace

void cTTFOpenTypeGlyphsProvider::Unload()
{
    cOpenTypeGlyphsProvider::Unload();
    m_loca = m_glyf = {};
}

bool cTTFOpenTypeGlyphsProvider::OnTable(const sSfntTable& table)
{
    if (table.tag == SfntTag("loca"))
        m_loca = table;
    else if (table.tag == SfntTag("glyf"))
        m_glyf = table;
    return true;
}

bool cTTFOpenTypeGlyphsProvider::OnTablesRead()
{
    const bool isShort = m_face.hasShortGlyphOffsets;
    cFontBytes loca = m_loca.ReadStart(m_file, (m_face.glyphCount + 1) * (isShort ? 2 : 4));
    if (loca.Failed() || m_loca.offset == 0 || m_glyf.offset == 0 || m_glyf.length == 0 ||
        !CreateGlyphs(m_face.glyphCount))
        return false;

    const auto nextOffset = [&] { return isShort ? 2u * loca.U16() : loca.U32(); };
    uint32_t end = nextOffset();
    for (uint16_t glyph = 0; glyph < m_face.glyphCount; ++glyph) {
        const uint32_t start = std::exchange(end, nextOffset());
        // A range outside the table only costs the glyph its outline.
        if (start <= end && end <= m_glyf.length && !LocateGlyph(glyph, {m_glyf.offset + start, end - start}))
            return false;
    }
    return true;
}

void cTTFOpenTypeGlyphsProvider::BuildGlyph(sGlyphOutline& outline, uint16_t glyph)
{
    DecodeGlyph(outline, glyph);
    if (outline.metricAdvance > 0)
        outline.width = outline.metricAdvance;
    else if (outline.right > 0)
        outline.width = outline.right;
    else
        outline.width = kFallbackWidth * m_face.os2.averageWidth * m_face.unitScale;
}

void cTTFOpenTypeGlyphsProvider::DecodeGlyph(sGlyphOutline& outline, uint16_t glyph)
{
    const cFontBytes data = ReadGlyphData(glyph);
    cByteReader box = data.Sub(sizeof(int16_t), 4 * sizeof(int16_t));
    if (box.Failed())
        return;
    const float scale = m_face.unitScale;
    outline.left = box.I16() * scale;
    outline.descent = std::max(0, -box.I16()) * scale;
    outline.right = box.I16() * scale;
    outline.ascent = std::max<int>(0, box.I16()) * scale;
    outline.points.Assign(
        DecodeTrueTypeOutline(glyph, data, scale, [this](uint16_t component) { return ReadGlyphData(component); }));
}
