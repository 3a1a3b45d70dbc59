// The corners and ends of a wide stroke. At a centre point with the unit direction (ux, uy), side A lies half the width
// along (-uy, ux) and side B as far against it. All that is added is also drawn, as a rim of one pixel.
#pragma once

#include "raster/draw_target.h"
#include "raster/geometry.h"
#include "raster/vector/colour_source.h"
#include "raster/vector/points_collector.h"

// A point on each side of the stroke.
struct sSidePoints {
    sFloatPoint a;
    sFloatPoint b;
};

// Where two segments meet. The directions are as long as the segments.
struct sStrokeCorner {
    sFloatPoint vertex;
    sFloatPoint previousDirection;
    sFloatPoint newDirection;
    sSidePoints newStart;
};

// Leads both sides from their last points to the start of the new segment.
template <typename Colour>
void StrokeJoin(cRasterDrawTarget* target, int joinStyle, cPointsCollectionProvider* sideA,
                cPointsCollectionProvider* sideB, Colour colour, cPixelColourSource* source,
                const sStrokeCorner& corner, float miterLimit, float width);

inline constexpr auto& StrokeJoinGrey = StrokeJoin<uint8_t>;
inline constexpr auto& StrokeJoin32 = StrokeJoin<uint32_t>;
inline constexpr auto& StrokeJoin64 = StrokeJoin<uint64_t>;

// Closes the outline in side A: the end cap, side B backwards, and the start cap.
template <typename Colour>
void StrokeCaps(cRasterDrawTarget* target, int capStyle, cPointsCollectionProvider* sideA,
                cPointsCollectionProvider* sideB, Colour colour, cPixelColourSource* source,
                sDoublePoint firstDirection, sDoublePoint lastDirection, float width);

inline constexpr auto& StrokeCapsGrey = StrokeCaps<uint8_t>;
inline constexpr auto& StrokeCaps32 = StrokeCaps<uint32_t>;
inline constexpr auto& StrokeCaps64 = StrokeCaps<uint64_t>;
