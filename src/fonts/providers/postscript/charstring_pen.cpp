/*
 * Follows the current point through relative steps and records a path point for each drawn one.
 * Every movement passes through JumpTo, which checks and wraps the coordinates, and MoveBy ends
 * the open contour before it starts the next.
 */
#include "fonts/providers/postscript/charstring_pen.h"

#include <cmath>

namespace {

// Coordinates above the 16-bit range come back in at its bottom.
float Wrapped(float coordinate)
{
    constexpr double kLargest = 32767, kRange = 65536;
    // 40000 becomes -25536, one range lower; values below the range are left alone.
    return coordinate > kLargest ? coordinate - kRange * std::ceil((coordinate - kLargest) / kRange) : coordinate;
}

} // namespace

void cCharStringPen::JumpTo(sFloatPoint point)
{
    // Once false it stays false, so checking it after the whole run is enough.
    m_sound = m_sound && std::isfinite(point.x) && std::isfinite(point.y);
    m_current = {Wrapped(point.x), Wrapped(point.y)};
}

void cCharStringPen::MoveBy(float dx, float dy)
{
    FinishContour();
    Step(dx, dy);
    m_start = m_current;
    m_open = true;
    m_points.push_back({m_current.x, m_current.y, kPathMove});
}

void cCharStringPen::DrawBy(float dx, float dy, unsigned char kind)
{
    if (!m_open)
        m_start = m_current;
    m_open = true;
    Step(dx, dy);
    m_points.push_back({m_current.x, m_current.y, kind});
}

void cCharStringPen::CurveBy(float dx1, float dy1, float dx2, float dy2, float dx3, float dy3)
{
    DrawBy(dx1, dy1, kPathCubic);
    DrawBy(dx2, dy2, kPathCubic);
    DrawBy(dx3, dy3, kPathCubic);
}

void cCharStringPen::ClosePath()
{
    if (m_open)
        m_points.push_back({m_start.x, m_start.y, kPathLine});
    m_open = false;
}

void cCharStringPen::FinishContour()
{
    // A contour that already ends at its start is marked as closed first, so that ClosePath adds
    // no line without length.
    m_open = m_open && m_current != m_start;
    ClosePath();
}
