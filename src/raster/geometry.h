// Points and rectangles in the pixel coordinates of a picture or draw target: x to the right, y downward.
// Pixel (i, j) covers [i, i+1) x [j, j+1).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// A point or a direction. Its arithmetic stays in its own precision, since the drawn pixels depend on that.
template <typename Real>
struct _point {
    Real x = 0;
    Real y = 0;

    bool operator==(const _point&) const = default;
    _point operator+(_point other) const { return {x + other.x, y + other.y}; }
    _point operator-(_point other) const { return {x - other.x, y - other.y}; }
    _point operator*(Real factor) const { return {x * factor, y * factor}; }
    _point operator/(Real divisor) const { return {x / divisor, y / divisor}; }
};

using sFloatPoint = _point<float>;
using sDoublePoint = _point<double>;

inline sDoublePoint Widen(sFloatPoint point)
{
    return {point.x, point.y};
}

// The float nearest to a double. GCC 12's SLP vectorizer at -O2 drops a double-to-float-to-double round trip that it
// does for two lanes at once, and so passes the unrounded doubles on: x86-64 then drew other pixels than i386. The
// empty asm statement hands the rounded float over in a register, as a value that no optimizer can see through.
inline float RoundToFloat(double value)
{
    float rounded = static_cast<float>(value);
    asm("" : "+x"(rounded));
    return rounded;
}

inline sFloatPoint Narrow(sDoublePoint point)
{
    return {RoundToFloat(point.x), RoundToFloat(point.y)};
}

template <typename Real>
double Length(_point<Real> direction)
{
    return std::sqrt(static_cast<double>(direction.x * direction.x + direction.y * direction.y));
}

struct sFloatRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool operator==(const sFloatRect&) const = default;
};

struct sPixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const sPixelRect&) const = default;
};

// The part of a rectangle inside {0, 0, width, height}; all zero when there is none.
inline sPixelRect PartInside(int64_t x, int64_t y, int64_t w, int64_t h, int width, int height)
{
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(x + w, width);
    const int64_t bottom = std::min<int64_t>(y + h, height);
    if (left >= right || top >= bottom)
        return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}
