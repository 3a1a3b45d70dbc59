/*
 * Measures a glyph's points; ascent and descent start from the baseline, so points from y 0.2 to
 * 0.7 give a descent of 0.
 */
#include "fonts/glyph_outline.h"

void sGlyphOutline::MeasurePoints()
{
    left = right = points.IsEmpty() ? 0 : points[0].x;
    ascent = descent = 0;
    for (const sPathPoint& point : points) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        ascent = std::max(ascent, point.y);
        descent = std::max(descent, -point.y);
    }
}
