/*
 * Finds the part of an image that a draw target can show, and where a matrix puts an image's
 * corners.
 */
#include "raster/placement.h"

#include "raster/coordinates.h"

// Turns the target's edges into image columns and rows. With startX 104, leftwards, and right 99,
// the first column to show is 5, as 104 - 5 = 99.
sPixelRect sPlacement::VisiblePart(const cRasterDrawTarget& target, int width, int height) const
{
    // In 64 bits, the differences of far apart int coordinates cannot overflow.
    const int64_t left = target.GetLeft(), right = target.GetRight();
    const int64_t top = target.GetTop(), bottom = target.GetBottom();
    return PartInside(leftwards ? startX - right : left - startX, upwards ? startY - bottom : top - startY,
                      right - left + 1, bottom - top + 1, width, height);
}

std::optional<sMappedImage> MapImage(int width, int height, const sAffineMatrix* matrix, float x, float y)
{
    if (width < 1 || height < 1)
        return std::nullopt;
    const sAffineMatrix m = matrix ? *matrix : sAffineMatrix{};
    sFloatPoint position{x, y}, topLeft, topRight{static_cast<float>(width), 0};
    sFloatPoint bottomLeft{0, static_cast<float>(height)};
    for (sFloatPoint* point : {&position, &topLeft, &topRight, &bottomLeft}) {
        TransformPoint(m, point->x, point->y);
        if (!InDrawingRange(point->x, point->y))
            return std::nullopt;
    }
    const int left = RoundHalfAway(topLeft.x);
    const int top = RoundHalfAway(topLeft.y);
    // A mirroring matrix gives a negative size: scaling x by -2 turns width 10 into -20.
    return sMappedImage{
        .matrix = m,
        .position = position,
        .isGridParallel = RoundHalfAway(bottomLeft.x) == left && RoundHalfAway(topRight.y) == top,
        .width = RoundHalfAway(topRight.x) - left,
        .height = RoundHalfAway(bottomLeft.y) - top,
    };
}
