/*
 * Turns path records into segments that hold their own control points, and measures or evaluates
 * those segments.
 */
#include "raster/vector/path_segment.h"

#include "raster/coordinates.h"
#include "raster/vector/bezier.h"

double sPathSegment::PolygonLength() const
{
    return PolylineLength(points.data(), count);
}

sDoublePoint sPathSegment::PointAt(double t) const
{
    sDoublePoint point;
    // A t above 1 gives the curve's end.
    BezierPointD(points.data(), count, std::min(t, 1.0), &point.x, &point.y);
    return point;
}

bool sPathSegment::IsDrawable(float margin) const
{
    return std::all_of(points.begin(), points.begin() + count, [&](sFloatPoint point) {
        return InDrawingRange(std::abs(point.x) + margin, std::abs(point.y) + margin);
    });
}

bool TakeSegment(std::span<const sPathPoint>& records, sFloatPoint current, sPathSegment& segment)
{
    // The records must not be empty here. The kind is also the number of control points: a cubic,
    // kind 4, is the current point and three records, while a move, kind 1, takes its own record
    // only.
    const int kind = records.front().kind;
    if (kind < kPathMove || kind > kMaxControlPoints)
        return false;
    segment.count = 0;
    if (kind != kPathMove)
        segment.points[segment.count++] = current;
    for (; segment.count < kind; records = records.subspan(1)) {
        if (records.empty() || records.front().kind != kind)
            return false;
        segment.points[segment.count++] = {records.front().x, records.front().y};
    }
    return segment.IsDrawable();
}
