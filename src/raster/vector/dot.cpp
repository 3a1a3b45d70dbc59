/*
 * Draws a dot around a point with fractional coordinates, either as up to 2 x 2 opaque pixels or
 * spread by coverage over at most 3 x 3. DrawDot filters the input and picks the form. The soft
 * form gets its shares from SharesOf, once per axis, and multiplies them.
 */
#include "raster/vector/dot.h"

#include "raster/coordinates.h"

namespace {

// On one axis, a dot's shares of the pixel that holds its centre and of the two neighbours.
struct sShares {
    float before = 0;
    float middle = 1;
    float after = 0;
};

// Splits a span of `width` around the centre at the pixel borders. Centre 5.25 with width 1 spans
// 4.75 to 5.75, which gives 0.25 before, 0.75 in pixel 5 and 0 after.
sShares SharesOf(double centre, int pixel, float width)
{
    const double half = width * 0.5f;
    const float high = static_cast<float>(centre + half);
    const float low = static_cast<float>(centre - half);
    const int highPixel = static_cast<int>(high);
    const int lowPixel = static_cast<int>(low);
    sShares shares;
    if (pixel < highPixel)
        shares.after = high - highPixel;
    else
        shares.middle = high - pixel;
    // If the span starts in the centre pixel itself, the uncovered stretch in front of it is taken
    // off the middle share.
    if (lowPixel < pixel)
        shares.before = 1 - (low - lowPixel);
    else
        shares.middle -= low - pixel;
    return shares;
}

template <typename Colour>
void DrawHardDot(cRasterDrawTarget& target, Colour colour, double x, double y, float width)
{
    // Widths from 2 up add a second column and row where the target has room; larger widths add no
    // more.
    const int columns = width >= 2 && x + 1 <= target.GetRight() ? 2 : 1;
    const int rows = width >= 2 && y + 1 <= target.GetBottom() ? 2 : 1;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            target.BlendPixel(static_cast<int>(x) + column, static_cast<int>(y) + row, Opaque(colour), 1);
}

template <typename Colour>
void DrawSoftDot(cRasterDrawTarget& target, Colour colour, double x, double y, float width)
{
    const int centreColumn = static_cast<int>(x);
    const int centreRow = static_cast<int>(y);
    const sShares across = SharesOf(x, centreColumn, width);
    const sShares down = SharesOf(y, centreRow, width);
    const auto drawColumn = [&](int column, float share) {
        // A pixel's weight is the product of its two shares: at (5.25, 5.25) with width 1, the
        // centre pixel gets 0.75 * 0.75 = 0.5625.
        target.BlendPixel(column, centreRow, colour, share * down.middle);
        if (down.after > 0)
            target.BlendPixel(column, centreRow + 1, colour, share * down.after);
        if (down.before > 0)
            target.BlendPixel(column, centreRow - 1, colour, share * down.before);
    };
    drawColumn(centreColumn, across.middle);
    if (across.before > 0)
        drawColumn(centreColumn - 1, across.before);
    if (across.after > 0)
        drawColumn(centreColumn + 1, across.after);
}

} // namespace

template <typename Colour>
bool DrawDot(cRasterDrawTarget* target, Colour colour, bool hard, double x, double y, float width)
{
    // Only numbers outside the drawing range give false. A null target, or a centre outside the
    // target, draws nothing and still gives true.
    if (!InDrawingRange(x, y, width))
        return false;
    if (!target || x < target->GetLeft() || y < target->GetTop() || x >= target->GetRight() + 1.0 ||
        y >= target->GetBottom() + 1.0)
        return true;
    if (hard)
        DrawHardDot(*target, colour, x, y, width);
    else
        DrawSoftDot(*target, colour, x, y, width);
    return true;
}

INSTANTIATE_COLOUR_FORMS(DrawDot);
