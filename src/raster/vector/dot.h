#pragma once

#include "raster/draw_target.h"

// Draws a square dot whose centre lies inside the target: spread over the up to 3 x 3 pixels that it overlaps or, when
// `hard`, as one pixel (2 x 2 from a width of 2). False only for a position or width outside the drawing range.
template <typename Colour>
bool DrawDot(cRasterDrawTarget* target, Colour colour, bool hard, double x, double y, float width);

inline constexpr auto& DrawDotGrey = DrawDot<uint8_t>;
inline constexpr auto& DrawDot32 = DrawDot<uint32_t>;
inline constexpr auto& DrawDot64 = DrawDot<uint64_t>;
