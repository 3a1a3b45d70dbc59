#pragma once

#include "xwin/geometry.h"

// Lets one piece of code serve a horizontal widget and its vertical twin.
struct sAxis {
    bool vertical = false;

    int Along(int x, int y) const { return vertical ? y : x; }
    int Across(int x, int y) const { return vertical ? x : y; }
    int Length(const sRect& rect) const { return Along(rect.width, rect.height); }
    int Thickness(const sRect& rect) const { return Across(rect.width, rect.height); }

    sSize Size(int length, int thickness) const { return {Along(length, thickness), Across(length, thickness)}; }
    sRect Rect(int start, int length, int acrossStart, int thickness) const
    {
        return vertical ? sRect{acrossStart, start, thickness, length} : sRect{start, acrossStart, length, thickness};
    }
};

inline constexpr sAxis kHorizontalAxis{false};
inline constexpr sAxis kVerticalAxis{true};
