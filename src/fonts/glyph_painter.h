#pragma once

#include "fonts/font_object.h"
#include "fonts/glyph_provider.h"

// The pen of one run of text: draws small glyphs from their masks and large ones from their outlines.
class cGlyphPainter
{
public:
    cGlyphPainter(cRasterDrawTarget& target, cGlyphDataProvider& provider, const sTextPaint& paint,
                  const sAffineMatrix& text, const sAffineMatrix& extra, sFloatPoint start);

    // Draws at the pen and moves it on.
    void Draw(uint16_t glyph, bool underline);

private:
    void DrawBody(uint16_t glyph, const sGlyphOutline& outline);
    bool IsLarge(float width, float height) const;
    void FillFromMask(uint16_t glyph, const sGlyphOutline& outline);
    void FillOutline(const sGlyphOutline& outline);
    void StrokeOutline(const sGlyphOutline& outline);
    void DrawUnderline(sFloatPoint advance);

    sFloatPoint Place(sFloatPoint glyphPoint) const;
    _typebuf<sPathPoint> PlacedPath(const sGlyphOutline& outline) const;

    cRasterDrawTarget& m_target;
    cGlyphDataProvider& m_provider;
    const sTextPaint& m_paint;
    // From em to the target, without translation: the pen carries that.
    sAffineMatrix m_matrix;
    sFloatPoint m_pen;
    sFloatPoint m_advancePerEm;
};
