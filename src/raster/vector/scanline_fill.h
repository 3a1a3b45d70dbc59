#pragma once

#include "raster/draw_target.h"
#include "raster/vector/colour_source.h"
#include "raster/vector/points_collector.h"

// Fills with solid spans the polygons that the points hold. A move point separates two polygons and is a vertex of
// neither. Fill rule 0 is nonzero winding, any other even-odd. False for a vertex outside the drawing range.
template <typename Colour>
bool FillCollected(cRasterDrawTarget* target, const cPointsCollectionProvider* points, int fillRule, Colour colour,
                   cPixelColourSource* source);

inline constexpr auto& FillCollectedGrey = FillCollected<uint8_t>;
inline constexpr auto& FillCollected32 = FillCollected<uint32_t>;
inline constexpr auto& FillCollected64 = FillCollected<uint64_t>;
