#pragma once

#include "base/buffers.h"
#include "raster/vector/path_point.h"

#include <cstdint>

// Where a glyph's undecoded bytes lie in the font file.
struct sGlyphLocation {
    uint64_t offset = 0;
    uint32_t length = 0;
};

// One glyph of a face, in em with y upward.
struct sGlyphOutline {
    // Sets the four extents from the points.
    void MeasurePoints();

    _typebuf<sPathPoint> points;
    // The advance that layout uses: the metric advance where there is one, else the provider's estimate.
    float width = 0;
    // Above and below the baseline; neither is negative.
    float ascent = 0;
    float descent = 0;
    float left = 0;
    float right = 0;
    // From the font's metrics or from a caller; 0 or less when there is none.
    float metricAdvance = 0;

    sGlyphLocation location;
    bool isBuilt = false;
};
