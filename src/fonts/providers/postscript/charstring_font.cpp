/*
 * Turns a glyph's charstring into an outline in em units. BuildGlyph runs the charstring, measures
 * the points, settles the width, and applies the font matrix last through ScaleToEm. The derived
 * class supplies the charstrings and their type and fills m_codes; the font matrix has to be set
 * before SetBox is called.
 */
#include "fonts/providers/postscript/charstring_font.h"

namespace {

constexpr float kAdvanceWithoutBox = 0.35f;
// The room beside a glyph whose advance is estimated, as a share of the default advance.
constexpr float kEstimatedGap = 0.4f;
constexpr int kBasicLatinRange = 0;

} // namespace

FoundFaces cCharStringFont::OnlyFace(std::unique_ptr<cGlyphDataProvider> provider, std::string_view family, bool bold,
                                     bool italic)
{
    FoundFaces faces(1);
    faces[0] = {{}, _guardchar<char>(family), std::move(provider), italic, bold};
    faces[0].ranges.Add(kBasicLatinRange);
    return faces;
}

void cCharStringFont::Unload()
{
    cGlyphDataProvider::Unload();
    m_codes.Clear();
}

const sGlyphOutline& cCharStringFont::GetGlyph(uint16_t glyph)
{
    return cGlyphDataProvider::GetGlyph(glyph < GetGlyphCount() ? glyph : 0);
}

bool cCharStringFont::MapTextToGlyphs(const unsigned short* text, int64_t length,
                                      _typebuf<unsigned short>& glyphs) const
{
    const bool endsEarly = text && length > 0 && std::count(text, text + length, 0) > 0;
    return cGlyphDataProvider::MapTextToGlyphs(text, endsEarly ? -1 : length, glyphs);
}

cFontBytes cCharStringFont::GetCharStringForCode(uint16_t code)
{
    // Glyph 0 means that no glyph has this code, so the caller gets empty bytes and not the shape
    // of the missing glyph.
    const uint16_t glyph = m_codes.GlyphOf(code);
    return glyph != 0 ? GetCharString(glyph) : cFontBytes();
}

void cCharStringFont::SetBox(const sFaceBox& box)
{
    const float across = m_fontMatrix.a, up = m_fontMatrix.d;
    m_box = {box.xMin * across, box.yMin * up, box.xMax * across, box.yMax * up};
}

float cCharStringFont::GetDefaultAdvance() const
{
    // A box from -0.1 to 1.1 em gives 0.6; an empty or inverted one gives the constant.
    return m_box.xMax > m_box.xMin ? (m_box.xMax - m_box.xMin) / 2 : kAdvanceWithoutBox;
}

void cCharStringFont::BuildGlyph(sGlyphOutline& outline, uint16_t glyph)
{
    // A charstring that cannot be run counts as one without points, so the glyph stays blank but
    // still gets a width.
    const auto drawn =
        InterpretCharString(*this, GetCharStringType(), GetCharString(glyph)).value_or(sCharStringOutline());
    outline.points.Assign(drawn.points);
    outline.MeasurePoints();

    // The metric advance is taken as it stands, while the charstring's width is in its own units:
    // 600 at a scale of 0.001 gives 0.6. The estimate adds the gap to the ink: with a default
    // advance of 0.6 and ink 500 units wide it is 0.24 + 0.5 = 0.74.
    if (outline.metricAdvance > 0)
        outline.width = outline.metricAdvance;
    else if (drawn.width > 0)
        outline.width = drawn.width * m_fontMatrix.a;
    else if (!drawn.points.empty())
        outline.width = kEstimatedGap * GetDefaultAdvance() + (outline.right - outline.left) * m_fontMatrix.a;
    else
        outline.width = GetDefaultAdvance();
    // Must come last, since the estimate above scales left and right itself.
    ScaleToEm(outline);
}

void cCharStringFont::ScaleToEm(sGlyphOutline& outline) const
{
    outline.left *= m_fontMatrix.a;
    // A slanting matrix pushes the top to the right. The ascent must still be unscaled here, so
    // this line stays ahead of the next one.
    outline.right = outline.right * m_fontMatrix.a + outline.ascent * m_fontMatrix.c;
    outline.ascent *= m_fontMatrix.d;
    outline.descent *= m_fontMatrix.d;
    for (sPathPoint& point : outline.points)
        TransformPoint(m_fontMatrix, point.x, point.y);
}
