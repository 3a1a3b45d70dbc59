/*
 * Draws the outline segment by segment with a one-pixel pen that records the points it visits,
 * then fills the polygons which those points form. One collector links the two passes, so the fill
 * runs only after the whole outline was drawn.
 */
#include "raster/vector/fill_path.h"

#include "raster/vector/scanline_fill.h"
#include "raster/vector/thin_line.h"

bool FillPath(cRasterDrawTarget* target, const sPathPoint* points, uint64_t count, uint64_t colour, int colourKind)
{
    return count <= INT32_MAX && WithColourOfKind(colour, colourKind, [&](auto typedColour) {
               return FillPathIn(points, static_cast<int>(count), target, kFillEvenOdd, typedColour, nullptr);
           });
}

template <typename Colour>
bool FillPathIn(const sPathPoint* points, int count, cRasterDrawTarget* target, int fillRule, Colour colour,
                cPixelColourSource* source)
{
    if (!target || !points || count == 0)
        return false;
    cLPointsCollector outline;
    const auto rim = _thinpen<Colour>::ForRim(target, colour, source, &outline);
    const auto drawRim = [&](const sPathSegment& segment) {
        // A move draws nothing and is recorded so that the fill begins a new polygon.
        return segment.IsMove() ? outline.AddPoint(segment.End().x, segment.End().y, kPathMove) : rim.Draw(segment);
    };
    return ForEachSegment(points, count, drawRim) && FillCollected(target, &outline, fillRule, colour, source);
}

INSTANTIATE_COLOUR_FORMS(FillPathIn);
