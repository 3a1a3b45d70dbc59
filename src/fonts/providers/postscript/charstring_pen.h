#pragma once

#include "raster/geometry.h"
#include "raster/vector/path_point.h"

#include <vector>

// Collects the outline that a charstring draws by relative steps, in charstring units.
class cCharStringPen
{
public:
    const std::vector<sPathPoint>& Points() const { return m_points; }
    sFloatPoint Current() const { return m_current; }
    // False once a coordinate was not finite.
    bool IsSound() const { return m_sound; }

    // Without drawing and without starting a contour.
    void JumpTo(sFloatPoint point);
    void Step(float dx, float dy) { JumpTo({m_current.x + dx, m_current.y + dy}); }

    void MoveBy(float dx, float dy);
    void LineBy(float dx, float dy) { DrawBy(dx, dy, kPathLine); }
    void CurveBy(float dx1, float dy1, float dx2, float dy2, float dx3, float dy3);
    // One of a curve's three points.
    void CurvePointAt(sFloatPoint point) { DrawBy(point.x - m_current.x, point.y - m_current.y, kPathCubic); }
    // Both draw the line back to the contour's start; only the first also where it has no length.
    void ClosePath();
    void FinishContour();

private:
    void DrawBy(float dx, float dy, unsigned char kind);

    std::vector<sPathPoint> m_points;
    sFloatPoint m_current, m_start;
    bool m_open = false;
    bool m_sound = true;
};
