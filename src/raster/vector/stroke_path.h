// Draws a path's outline. Strokes of up to about two pixels are rows of dots without joins or caps; wider ones are
// filled polygons. False for a malformed record, a coordinate that is not finite or reaches 2^24, and a width that is
// not finite or above 65536.
#pragma once

#include "raster/draw_target.h"
#include "raster/vector/colour_source.h"
#include "raster/vector/dash_pattern.h"
#include "raster/vector/path_point.h"
#include "raster/vector/stroke_style.h"

#include <cstdint>

// Solid and anti-aliased, with butt caps and miter joins. colourKind is kColourGrey, kColour32 or kColour64.
bool StrokePath(cRasterDrawTarget* target, const sPathPoint* points, uint64_t count, uint64_t colour, int colourKind,
                float width);

// `hard` turns off the anti-aliasing of a thin stroke. A width of 0 or less is a hard line of one pixel.
template <typename Colour>
bool StrokePathIn(const sPathPoint* points, int count, cRasterDrawTarget* target, Colour colour, int capStyle,
                  int joinStyle, bool hard, const sDashPattern* dashes, cPixelColourSource* source, float width,
                  float miterLimit);

inline constexpr auto& StrokePathGrey = StrokePathIn<uint8_t>;
inline constexpr auto& StrokePath32 = StrokePathIn<uint32_t>;
inline constexpr auto& StrokePath64 = StrokePathIn<uint64_t>;
