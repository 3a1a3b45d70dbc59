#pragma once

#include "raster/geometry.h"
#include "raster/vector/path_point.h"

#include <array>
#include <span>

// One step of a path with all its control points: a move has one, a line two, and a curve three to six.
struct sPathSegment {
    bool IsMove() const { return count == kPathMove; }
    bool IsLine() const { return count == kPathLine; }
    sFloatPoint Start() const { return points[0]; }
    sFloatPoint End() const { return points[count - 1]; }

    // The length of the control polygon, which the curve's own never exceeds.
    double PolygonLength() const;
    sDoublePoint PointAt(double t) const;
    // Whether all within `margin` of the control points lies in the drawing range.
    bool IsDrawable(float margin = 0) const;

    std::array<sFloatPoint, kMaxControlPoints> points;
    int count = 0;
};

// Takes the next segment off the front of the records. False when they are malformed or outside the drawing range.
bool TakeSegment(std::span<const sPathPoint>& records, sFloatPoint current, sPathSegment& segment);

// Calls draw(segment) along the path, which starts at (0, 0), until that fails or a record is unusable.
template <typename Draw>
bool ForEachSegment(const sPathPoint* points, int count, Draw&& draw)
{
    std::span records(points, std::max(count, 0));
    sPathSegment segment;
    for (sFloatPoint current; !records.empty(); current = segment.End())
        if (!TakeSegment(records, current, segment) || !draw(segment))
            return false;
    return true;
}
