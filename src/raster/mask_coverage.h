// The two halves of an upright mask draw: averaging the mask over the target's pixels, and blending the alphas that
// this gives. A caller that draws the same mask at the same stretch again, such as the glyph cache, may keep the
// alphas and only blend them. Any thread may use these; a coverage is not changed once made.
#pragma once

#include "raster/draw_target.h"
#include "raster/matrix.h"

#include <climits>
#include <optional>
#include <vector>

// Where a mask lands when the matrix leaves it parallel to the pixel grid: a rectangle in float pixels.
struct sMaskStretch {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    bool mirrorX = false;
    bool mirrorY = false;
};

// What decides the alphas of a stretch apart from the mask, with the position reduced to its whole pixel. Stretches
// with equal phases give equal alphas, shifted by the difference of their whole pixels.
struct sMaskPhase {
    float fractionX = 0;
    float fractionY = 0;
    float width = 0;
    float height = 0;
    // The pixels from the first to the one under the far edge, as the float sums round.
    int columns = 0;
    int rows = 0;
    bool mirrorX = false;
    bool mirrorY = false;

    bool operator==(const sMaskPhase&) const = default;
};

// The pixels whose alphas are worked out, inclusive.
struct sPixelBounds {
    int left = INT_MIN;
    int top = INT_MIN;
    int right = INT_MAX;
    int bottom = INT_MAX;
};

// A rectangle of the target's pixels: its first column and row, and its size.
struct sCoveredArea {
    int left = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;
};

// The alpha of each pixel of the area, row by row, and the stretch of each row that has any.
struct sMaskCoverage : sCoveredArea {
    struct sInkedSpan {
        int first = 0;
        int end = 0;
    };

    std::vector<float> alphas;
    std::vector<sInkedSpan> inked;

    size_t Bytes() const { return sizeof(*this) + alphas.size() * sizeof(float) + inked.size() * sizeof(sInkedSpan); }
};

// A coverage reduced to what it does on a target without clip at full opacity: 0 leaves a pixel, 255 replaces it by
// the colour, and a level between mixes the colour in by level / 255.
struct sMaskLevels : sCoveredArea {
    std::vector<uint8_t> levels;

    size_t Bytes() const { return sizeof(*this) + levels.size(); }
};

// The stretch of a mask of this size under the matrix (null: the identity) from (x, y), unless the matrix turns or
// shears it. Checks nothing else.
std::optional<sMaskStretch> UprightStretch(int width, int height, bool bottomUp, const sAffineMatrix* matrix, float x,
                                           float y);

// False for a stretch that can't be drawn; true with an empty coverage for one that draws nothing.
bool IsDrawableStretch(const sMaskStretch& stretch);
sMaskPhase PhaseOf(const sMaskStretch& stretch);
// The whole pixel of the coverage's first column and row, for a coverage made without bounds.
int WholePixelOf(float position);

// Averages the mask over the pixels of the stretch that lie within the bounds. False for unusable arguments.
bool ScaleMaskCoverage(const uint8_t* mask, int width, int height, const sMaskStretch& stretch,
                       const sPixelBounds& bounds, sMaskCoverage& out);

// Whether the target draws levels as it would draw the alphas that they come from.
bool TakesLevels(const cRasterDrawTarget& target);
sMaskLevels LevelsOf(const sMaskCoverage& coverage);

// Blends the colour through the coverage, moved by (dx, dy) pixels.
template <typename Colour>
void DrawMaskCoverage(cRasterDrawTarget& target, const sMaskCoverage& coverage, Colour colour, int dx, int dy);

// The same for levels, on a target that takes them.
template <typename Colour>
void DrawMaskLevels(cRasterDrawTarget& target, const sMaskLevels& levels, Colour colour, int dx, int dy);
