// Lines and curves of up to about two pixels, drawn as one dot for each pixel step. A collector, if given, receives
// the dots' positions. False for a stroke that is not thin or does not lie within the drawing range.
#pragma once

#include "raster/draw_target.h"
#include "raster/vector/colour_source.h"
#include "raster/vector/path_segment.h"
#include "raster/vector/points_collector.h"

inline bool IsThinStroke(float width, bool hard)
{
    return width <= 2.05f || (hard && width < 3);
}

// All that a row of dots is drawn with, for the length of one drawing call. Only the target must not be null.
template <typename Colour>
struct _thinpen {
    // A line narrower than 0.05 is drawn hard and one pixel wide.
    bool DrawLine(sFloatPoint from, sFloatPoint to) const;
    // A line, a curve, or the dot of a single point.
    bool Draw(const sPathSegment& segment) const;

    // The anti-aliased pen of one pixel that draws the rim of a filled shape and collects it.
    static _thinpen ForRim(cRasterDrawTarget* target, Colour colour, cPixelColourSource* source,
                           cPointsCollectionProvider* collector)
    {
        return {target, colour, false, source, collector, 1};
    }

    cRasterDrawTarget* target;
    Colour colour;
    bool hard;
    cPixelColourSource* source;
    cPointsCollectionProvider* collector;
    float width;
};

template <typename Colour>
bool DrawThinLine(cRasterDrawTarget* target, Colour colour, bool hard, cPixelColourSource* source,
                  cPointsCollectionProvider* collector, float x0, float y0, float x1, float y1, float width);

inline constexpr auto& DrawThinLineGrey = DrawThinLine<uint8_t>;
inline constexpr auto& DrawThinLine32 = DrawThinLine<uint32_t>;
inline constexpr auto& DrawThinLine64 = DrawThinLine<uint64_t>;

// Takes 1 to 6 control points, whose kinds are not read.
template <typename Colour>
bool DrawThinCurve(cRasterDrawTarget* target, const sPathPoint* points, int count, Colour colour, bool hard,
                   cPixelColourSource* source, cPointsCollectionProvider* collector, float width);

inline constexpr auto& DrawThinCurveGrey = DrawThinCurve<uint8_t>;
inline constexpr auto& DrawThinCurve32 = DrawThinCurve<uint32_t>;
inline constexpr auto& DrawThinCurve64 = DrawThinCurve<uint64_t>;
