/*
 * Draws a run glyph by glyph with a pen that moves in target coordinates. Each outline comes from
 * the provider in em; small glyphs are filled from cached masks and large ones from the outline,
 * then a stroke and an underline may follow. The matrix carries no translation, so the pen alone
 * fixes the position, and each Draw starts where the one before it ended.
 */
#include "fonts/glyph_painter.h"

#include "raster/mask_coverage.h"
#include "raster/mask_drawing.h"
#include "raster/vector/fill_path.h"
#include "raster/vector/stroke_path.h"

namespace {

// From this many pixels on, a scaled mask would look blurred.
constexpr float kLargeGlyph = 48;

} // namespace

cGlyphPainter::cGlyphPainter(cRasterDrawTarget& target, cGlyphDataProvider& provider, const sTextPaint& paint,
                             const sAffineMatrix& text, const sAffineMatrix& extra, sFloatPoint start)
    : m_target(target), m_provider(provider), m_paint(paint), m_matrix(text),
      m_pen(start), m_advancePerEm{text.a * extra.a, extra.b * text.d}
{
    MultiplyMatrix(m_matrix, extra);
    // The pen takes over the translation: start goes through extra alone, and Place adds the pen
    // to each point, so keeping extra's shift here would count it twice.
    m_matrix.e = m_matrix.f = 0;
    TransformPoint(extra, m_pen.x, m_pen.y);
}

void cGlyphPainter::Draw(uint16_t glyph, bool underline)
{
    const sGlyphOutline& outline = m_provider.GetGlyph(glyph);
    const sFloatPoint advance = m_advancePerEm * outline.width;
    if (!outline.points.IsEmpty())
        DrawBody(glyph, outline);
    if (underline)
        DrawUnderline(advance);
    m_pen = m_pen + advance;
}

void cGlyphPainter::DrawBody(uint16_t glyph, const sGlyphOutline& outline)
{
    const float height = outline.ascent + outline.descent;
    const bool mayUseOutline = m_provider.SupportsOutlineFill();
    const bool isLarge = mayUseOutline && IsLarge(outline.width, height);
    if (!isLarge && !(height > 0 && outline.width > 0))
        return;

    if (m_paint.fill && isLarge)
        FillOutline(outline);
    else if (m_paint.fill)
        FillFromMask(glyph, outline);
    if (mayUseOutline && m_paint.colour != m_paint.outlineColour && m_paint.outlineWidth > 0)
        StrokeOutline(outline);
}

bool cGlyphPainter::IsLarge(float width, float height) const
{
    // For upright text at 60 pixels per em, a height of 0.9 em gives 54 and counts as large; at 50
    // it gives 45 and does not, unless the width reaches 48.
    return std::max({std::abs(m_matrix.a * width), std::abs(m_matrix.d * height), std::abs(m_matrix.b * height),
                     std::abs(m_matrix.c * width)}) >= kLargeGlyph;
}

void cGlyphPainter::FillFromMask(uint16_t glyph, const sGlyphOutline& outline)
{
    const GlyphMaskLease mask = m_provider.GetGlyphMask(glyph, outline);
    if (!mask)
        return;
    // Mask pixels go to em, then to the target: with a scale of 80 and 16 target pixels per em,
    // one mask pixel spans 0.2.
    sAffineMatrix placement{.a = 1 / mask->scale, .d = 1 / mask->scale};
    MultiplyMatrix(placement, m_matrix);
    const sFloatPoint corner = Place({outline.left, -outline.descent});
    placement.e = corner.x;
    placement.f = corner.y;
    const auto stretch = UprightStretch(mask->width, mask->height, false, &placement, 0, 0);
    // Kept averages serve upright placements on targets that take levels; otherwise, or when
    // GetScaled gives null, DrawMask works from the mask itself.
    const ScaledGlyph scaled = stretch && TakesLevels(m_target) ? mask->owner->GetScaled(mask, *stretch) : nullptr;
    WithColourOfKind(m_paint.colour, m_paint.colourKind, [&](auto colour) {
        if (!scaled)
            return DrawMask(&m_target, mask->bitmap.data, mask->width, mask->height, colour, false, &placement, 0, 0);
        DrawMaskLevels(m_target, *scaled, colour, WholePixelOf(stretch->left), WholePixelOf(stretch->top));
        return true;
    });
}

void cGlyphPainter::FillOutline(const sGlyphOutline& outline)
{
    const _typebuf<sPathPoint> path = PlacedPath(outline);
    // The masks are filled by the same rule, so a glyph keeps its solid parts when its size passes
    // the limit.
    WithColourOfKind(m_paint.colour, m_paint.colourKind, [&](auto colour) {
        return FillPathIn(path.data, static_cast<int>(path.count), &m_target, kFillNonZero, colour, nullptr);
    });
}

void cGlyphPainter::StrokeOutline(const sGlyphOutline& outline)
{
    const _typebuf<sPathPoint> path = PlacedPath(outline);
    // The path is already in target coordinates, so the outline width does not scale with the
    // text.
    StrokePath(&m_target, path.data, path.Size(), m_paint.outlineColour, m_paint.colourKind, m_paint.outlineWidth);
}

void cGlyphPainter::DrawUnderline(sFloatPoint advance)
{
    // The position is negative below the baseline. With d at -20, -0.1 em moves y by +2, and the
    // thickness needs the absolute value to stay positive.
    const float y = m_pen.y + m_matrix.d * m_provider.GetUnderlinePosition();
    const float thickness = std::abs(m_matrix.d * m_provider.GetUnderlineThickness());
    const sPathPoint line[] = {{m_pen.x, y, kPathMove}, {m_pen.x + advance.x, y + advance.y, kPathLine}};
    if (thickness > 0)
        StrokePath(&m_target, line, std::size(line), m_paint.colour, m_paint.colourKind, thickness);
}

sFloatPoint cGlyphPainter::Place(sFloatPoint glyphPoint) const
{
    TransformPoint(m_matrix, glyphPoint.x, glyphPoint.y);
    return glyphPoint + m_pen;
}

_typebuf<sPathPoint> cGlyphPainter::PlacedPath(const sGlyphOutline& outline) const
{
    _typebuf<sPathPoint> path = outline.points;
    for (sPathPoint& point : path) {
        const sFloatPoint placed = Place({point.x, point.y});
        point = {placed.x, placed.y, point.kind};
    }
    return path;
}
