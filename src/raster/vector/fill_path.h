// Fills a path: its outline as an anti-aliased line one pixel wide, then the inside with solid spans.
// A move point is no vertex, so a closed contour must end with a segment back to it.
// A malformed record, or a coordinate that is not finite or reaches 2^24, gives false and leaves the inside unfilled.
#pragma once

#include "raster/draw_target.h"
#include "raster/vector/colour_source.h"
#include "raster/vector/path_point.h"

#include <cstdint>

inline constexpr int kFillNonZero = 0;
inline constexpr int kFillEvenOdd = 1;

// Fills by the even-odd rule. colourKind is kColourGrey, kColour32 or kColour64.
bool FillPath(cRasterDrawTarget* target, const sPathPoint* points, uint64_t count, uint64_t colour, int colourKind);

template <typename Colour>
bool FillPathIn(const sPathPoint* points, int count, cRasterDrawTarget* target, int fillRule, Colour colour,
                cPixelColourSource* source);

inline constexpr auto& FillPathGrey = FillPathIn<uint8_t>;
inline constexpr auto& FillPath32 = FillPathIn<uint32_t>;
inline constexpr auto& FillPath64 = FillPathIn<uint64_t>;
