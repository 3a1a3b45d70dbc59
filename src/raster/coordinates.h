// Checks and roundings on the way from float positions to pixels.
#pragma once

#include "raster/geometry.h"

#include <cmath>

// From here on a float can no longer tell one pixel from the next.
inline constexpr float kCoordinateLimit = 1 << 24;

// False for what is not finite, too. Coordinates that pass can be doubled, added and cast to int.
template <typename... Real>
bool InDrawingRange(Real... coordinates)
{
    return ((std::abs(coordinates) < kCoordinateLimit) && ...);
}

inline int RoundHalfAway(float value)
{
    return static_cast<int>(value < 0 ? value - 0.5f : value + 0.5f);
}

// Rounding outward to whole pixels, except that a sliver of less than 0.05 away from zero adds no pixel.
inline constexpr double kAlmostOnePixel = 0.95;

template <typename Real>
Real LowerPixelEdge(Real edge)
{
    return std::trunc(edge < 0 ? edge - static_cast<Real>(kAlmostOnePixel) : edge);
}

template <typename Real>
Real UpperPixelEdge(Real edge)
{
    return std::trunc(edge < 0 ? edge : edge + static_cast<Real>(kAlmostOnePixel));
}

// How many pixel cells two points lie apart, on the axis where that is more. Cells are counted by truncation.
template <typename Real>
Real CellsApart(_point<Real> p, _point<Real> q)
{
    return std::max(std::abs(std::trunc(p.x) - std::trunc(q.x)), std::abs(std::trunc(p.y) - std::trunc(q.y)));
}
