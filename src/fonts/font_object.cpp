/*
 * Measures and draws runs of glyphs from a provider, using a text matrix that holds size and
 * slant. The text methods map their text to glyphs and hand these to the glyph methods, which walk
 * the run and add up the advances. Drawing first fills the background from the measured extents,
 * then gives the glyphs one by one to a painter.
 */
#include "fonts/font_object.h"

#include "fonts/glyph_painter.h"
#include "fonts/glyph_provider.h"
#include "raster/vector/fill_path.h"

#include <cmath>

namespace {

constexpr float kSteepestSlant = 0.7853982f;

float Shear(float slant, float horizontalSize)
{
    // How far a point one em above the baseline moves sideways: a slant of 0.35 at size 20 gives
    // 0.365 * 20, or 7.3 units.
    return static_cast<float>(std::tan(static_cast<double>(slant)) * horizontalSize);
}

sAffineMatrix OrIdentity(const sAffineMatrix* matrix)
{
    return matrix ? *matrix : sAffineMatrix();
}

// Empty for a negative count.
std::span<const unsigned short> RunOf(const unsigned short* glyphs, int64_t count)
{
    return {glyphs, static_cast<size_t>(std::max<int64_t>(count, 0))};
}

void FillBackground(cRasterDrawTarget& target, float left, float bottom, float right, float top,
                    const sTextPaint& paint, const sAffineMatrix& extra)
{
    sPathPoint box[] = {{left, bottom, kPathMove},
                        {left, top, kPathLine},
                        {right, top, kPathLine},
                        {right, bottom, kPathLine},
                        {left, bottom, kPathLine}};
    // Each corner is mapped by itself, so a matrix that rotates or slants the text does the same
    // to its box.
    for (sPathPoint& corner : box)
        TransformPoint(extra, corner.x, corner.y);
    FillPath(&target, box, std::size(box), paint.backgroundColour, paint.colourKind);
}

} // namespace

bool cCnvFont::SetSize(float horizontal, float vertical)
{
    if (horizontal == 0 || vertical == 0)
        return false;
    // The shear depends on the horizontal size and is worked out again here, so SetSize and
    // SetSlant may come in either order.
    m_matrix = {.a = horizontal, .c = Shear(m_slant, horizontal), .d = vertical};
    return true;
}

bool cCnvFont::SetSlant(float radians)
{
    // Written as a negation so that NaN is refused too.
    if (!(std::abs(radians) <= kSteepestSlant))
        return false;
    m_slant = radians;
    m_matrix.c = Shear(radians, m_matrix.a);
    return true;
}

const char* cCnvFontObject::GetFamilyName() const
{
    return m_provider.GetFamilyName();
}

const char* cCnvFontObject::GetFullName() const
{
    return m_provider.GetFullName();
}

const char* cCnvFontObject::GetPostScriptName() const
{
    return m_provider.GetPostScriptName();
}

bool cCnvFontObject::GetTextPositions(const unsigned short* text, int64_t length, float* positions,
                                      const sAffineMatrix* extra) const
{
    _typebuf<unsigned short> glyphs;
    return m_provider.MapTextToGlyphs(text, length, glyphs) &&
           GetGlyphPositions(glyphs.data, glyphs.count, positions, extra);
}

bool cCnvFontObject::GetGlyphPositions(const unsigned short* glyphs, int64_t count, float* positions,
                                       const sAffineMatrix* extra) const
{
    if (!glyphs || count == 0 || !positions)
        return false;
    const float extraScale = OrIdentity(extra).a;
    float pen = 0;
    for (const uint16_t glyph : RunOf(glyphs, count)) {
        // Widths are in em. At size 10 with an extra scale of 2, widths 0.5 and 0.6 give positions
        // 10 and 22.
        pen += m_matrix.a * m_provider.GetGlyph(glyph).width * extraScale;
        *positions++ = pen;
    }
    return true;
}

bool cCnvFontObject::GetTextExtents(const unsigned short* text, int64_t length, float& width, float& ascent,
                                    float& descent, const sAffineMatrix* extra) const
{
    _typebuf<unsigned short> glyphs;
    return m_provider.MapTextToGlyphs(text, length, glyphs) &&
           GetGlyphExtents(glyphs.data, glyphs.count, width, ascent, descent, extra);
}

bool cCnvFontObject::GetGlyphExtents(const unsigned short* glyphs, int64_t count, float& width, float& ascent,
                                     float& descent, const sAffineMatrix* extra) const
{
    if (!glyphs || count == 0)
        return false;
    width = 0;
    ascent = m_provider.GetAscent() * m_matrix.d;
    descent = m_provider.GetDescent() * m_matrix.d;
    // Descent counts downward as a positive number, while the underline's position has y upward:
    // -0.2 at size 20 asks for a descent of 4.
    if (m_underline)
        descent = std::max(descent, -m_provider.GetUnderlinePosition() * m_matrix.d);

    const sAffineMatrix after = OrIdentity(extra);
    float inkRight = 0;
    for (const uint16_t glyph : RunOf(glyphs, count)) {
        const sGlyphOutline& outline = m_provider.GetGlyph(glyph);
        // Taken before the advance is added, and replaced for each glyph, so that after the loop
        // it belongs to the last one.
        inkRight = width + SlantedRight(outline) * after.a;
        width += m_matrix.a * outline.width * after.a;
        ascent = std::max(ascent, outline.ascent * m_matrix.d * after.d);
        descent = std::max(descent, outline.descent * m_matrix.d * after.d);
    }
    // At size 10 with a shear of 3.65, a lone glyph of advance 0.6, right edge 0.5 and ascent 0.7
    // has ink up to 5 + 2.555, so the width becomes 7.555 instead of 6.
    if (m_italic)
        width = std::max(width, inkRight);
    return true;
}

// The right edge of the glyph's ink, where a slant moves its top.
float cCnvFontObject::SlantedRight(const sGlyphOutline& outline) const
{
    if (outline.points.IsEmpty())
        return 0;
    // A slant to the left, or a glyph wholly below the baseline, would give a negative shift; the
    // unslanted edge counts then.
    return m_matrix.a * outline.right + std::max(m_matrix.c * outline.ascent, 0.0f);
}

bool cCnvFontObject::DrawTextRun(cRasterDrawTarget* target, const unsigned short* text, int64_t length, float x,
                                 float y, const sTextPaint& paint, const sAffineMatrix* extra) const
{
    _typebuf<unsigned short> glyphs;
    return m_provider.MapTextToGlyphs(text, length, glyphs) &&
           DrawGlyphRun(target, glyphs.data, glyphs.count, x, y, paint, extra);
}

bool cCnvFontObject::DrawGlyphRun(cRasterDrawTarget* target, const unsigned short* glyphs, int64_t count, float x,
                                  float y, const sTextPaint& paint, const sAffineMatrix* extra) const
{
    if (!target || !glyphs || count == 0)
        return false;
    const sAffineMatrix after = OrIdentity(extra);
    // Measured without the extra matrix, because FillBackground applies it to the corners; passing
    // it here too would scale the box twice. The box must be filled before the glyphs are drawn,
    // or it would cover them.
    if (float width, ascent, descent; !paint.transparent && GetGlyphExtents(glyphs, count, width, ascent, descent))
        FillBackground(*target, x, y - descent, x + width, y + ascent, paint, after);

    cGlyphPainter painter(*target, m_provider, paint, m_matrix, after, {x, y});
    for (const uint16_t glyph : RunOf(glyphs, count))
        painter.Draw(glyph, m_underline);
    return true;
}
