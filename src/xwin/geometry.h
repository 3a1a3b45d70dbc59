// Points, sizes and rectangles of the user interface, in logical units: x to the right, y downward.
#pragma once

#include <algorithm>
#include <cstdint>

struct sPoint {
    int x = 0;
    int y = 0;

    bool operator==(const sPoint&) const = default;
};

struct sSize {
    int width = 0;
    int height = 0;

    bool operator==(const sSize&) const = default;
};

struct sRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const sRect&) const = default;
};

// Right and bottom are exclusive.
struct sRectEdges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    sRect ToRect() const { return {left, top, right - left, bottom - top}; }
    bool operator==(const sRectEdges&) const = default;
};

// What two rectangles share; all zero when that is nothing.
inline sRect Intersect(const sRect& a, const sRect& b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int64_t width = std::min(int64_t{a.x} + a.width, int64_t{b.x} + b.width) - left;
    const int64_t height = std::min(int64_t{a.y} + a.height, int64_t{b.y} + b.height) - top;
    if (width <= 0 || height <= 0)
        return {};
    return {left, top, static_cast<int>(width), static_cast<int>(height)};
}
