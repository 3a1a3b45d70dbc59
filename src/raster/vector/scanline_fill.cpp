/*
 * Builds polygons from collected points, lets cCrossings turn them into horizontal spans, and
 * paints each span in one colour or pixel by pixel from a colour source. The points are all
 * checked before the first span is painted, so a vertex outside the drawing range leaves the
 * target as it was.
 */
#include "raster/vector/scanline_fill.h"

#include "raster/coordinates.h"
#include "raster/vector/crossings.h"

namespace {

bool AddPolygons(const cPointsCollectionProvider& points, cCrossings& crossings)
{
    std::vector<sFloatPoint> polygon;
    sPointsIterator at;
    // Only a move point ends a polygon; the change from one figure to the next does not, so
    // figures appended to each other can form one outline.
    for (bool more = points.GetFirst(&at); more; more = points.GetNext(&at)) {
        if (at.point->kind == kPathMove) {
            crossings.AddPolygon(polygon);
            polygon.clear();
        } else if (InDrawingRange(at.point->x, at.point->y)) {
            polygon.push_back({2 * at.point->x, 2 * at.point->y});
        } else {
            return false;
        }
    }
    crossings.AddPolygon(polygon);
    return true;
}

template <typename Colour>
void PaintFromSource(cRasterDrawTarget& target, int x, int y, int length, cPixelColourSource& source)
{
    // The last column is inclusive: x = 10 with length 5 covers 10 to 14.
    const int last = std::min(x + length - 1, target.GetRight());
    for (int column = std::max(x, target.GetLeft()); column <= last; ++column)
        if (Colour colour = 0; source.GetColour(column, y, &colour))
            target.BlendPixel(column, y, colour, 1);
}

} // namespace

template <typename Colour>
bool FillCollected(cRasterDrawTarget* target, const cPointsCollectionProvider* points, int fillRule, Colour colour,
                   cPixelColourSource* source)
{
    if (!target || !points)
        return false;
    cCrossings crossings(target->GetTop(), target->GetBottom());
    if (!AddPolygons(*points, crossings))
        return false;
    crossings.ForEachSpan(fillRule != 0, [&](int x, int y, int length) {
        if (source)
            PaintFromSource<Colour>(*target, x, y, length, *source);
        else
            target->FillSpan(x, y, length, colour);
    });
    return true;
}

INSTANTIATE_COLOUR_FORMS(FillCollected);
