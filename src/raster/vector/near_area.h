#pragma once

#include "raster/draw_target.h"
#include "raster/vector/path_segment.h"

#include <functional>

// A target with a wide border. Paths are walked dot by dot only in here; what lies far outside is crossed in one
// step, so that a hostile outline costs neither time nor memory.
class cNearArea
{
public:
    // `reach` is how far from the path the drawing extends.
    explicit cNearArea(const cRasterDrawTarget& target, double reach = 0);

    // The shares of the way between which a line is near; `from` equals `to` when it never is.
    struct sStretch {
        double from;
        double to;
    };
    sStretch NearStretch(sDoublePoint start, sDoublePoint end) const;

    // Calls visit(piece, isNear) along a line or curve. One that is near throughout and not very long stays whole.
    using Visit = std::function<void(const sPathSegment& piece, bool isNear)>;
    void ForEachPiece(const sPathSegment& segment, const Visit& visit) const;

private:
    using ControlPoints = std::array<sDoublePoint, kMaxControlPoints>;

    void CutLine(const sPathSegment& line, const Visit& visit) const;
    void CutCurve(const ControlPoints& points, int count, const Visit& visit) const;

    sDoublePoint m_low;
    sDoublePoint m_high;
};
