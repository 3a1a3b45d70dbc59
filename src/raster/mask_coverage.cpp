/*
 * Finds where an upright mask lands on the pixel grid and blends its finished alphas or levels
 * into a target. PhaseOf and WholePixelOf split a stretch into the fraction that shapes the alphas
 * and the whole pixel that merely shifts them, so one coverage can serve several positions through
 * dx and dy. LevelsOf turns the alphas into bytes for DrawMaskLevels, which stands in for
 * DrawMaskCoverage where TakesLevels holds.
 */
#include "raster/mask_coverage.h"

#include "raster/placement.h"

#include <algorithm>
#include <cmath>

std::optional<sMaskStretch> UprightStretch(int width, int height, bool bottomUp, const sAffineMatrix* matrix, float x,
                                           float y)
{
    const auto mapped = MapImage(width, height, matrix, x, y);
    if (!mapped || !mapped->isGridParallel)
        return std::nullopt;
    const float destWidth = mapped->matrix.a * width;
    const float destHeight = mapped->matrix.d * height;
    // A negative size reaches back from the position: -20 from 50 gives left 30, width 20 and a
    // mirrored mask. Bottom-up rows and a negative height cancel out, so mirrorY is set when just
    // one of them applies.
    return sMaskStretch{.left = mapped->position.x + std::min(destWidth, 0.0f),
                        .top = mapped->position.y + std::min(destHeight, 0.0f),
                        .width = std::abs(destWidth),
                        .height = std::abs(destHeight),
                        .mirrorX = destWidth < 0,
                        .mirrorY = (destHeight < 0) != bottomUp};
}

int WholePixelOf(float position)
{
    // Must round as PhaseOf does. For -0.25 the floor is -1, leaving a fraction of 0.75; a plain
    // cast would give 0 and shift the mask by a pixel.
    return static_cast<int>(std::floor(position));
}

sMaskPhase PhaseOf(const sMaskStretch& stretch)
{
    const float wholeX = std::floor(stretch.left), wholeY = std::floor(stretch.top);
    // With left 3.75 and width 2.5 the fraction is 0.75, and the columns are ceil(6.25) - 3 = 4,
    // for pixels 3 to 6.
    return {.fractionX = stretch.left - wholeX,
            .fractionY = stretch.top - wholeY,
            .width = stretch.width,
            .height = stretch.height,
            .columns = static_cast<int>(std::ceil(stretch.left + stretch.width) - wholeX),
            .rows = static_cast<int>(std::ceil(stretch.top + stretch.height) - wholeY),
            .mirrorX = stretch.mirrorX,
            .mirrorY = stretch.mirrorY};
}

bool TakesLevels(const cRasterDrawTarget& target)
{
    return !target.HasClip() && target.opacity == 1;
}

sMaskLevels LevelsOf(const sMaskCoverage& coverage)
{
    // Copies just the area out of the coverage. The inked spans are not carried over, so
    // DrawMaskLevels passes on blank pixels too.
    sMaskLevels levels{coverage, {}};
    levels.levels.resize(coverage.alphas.size());
    std::ranges::transform(coverage.alphas, levels.levels.begin(), [](float alpha) { return LevelOfAlpha(alpha); });
    return levels;
}

template <typename Colour>
void DrawMaskCoverage(cRasterDrawTarget& target, const sMaskCoverage& coverage, Colour colour, int dx, int dy)
{
    const int left = coverage.left + dx;
    const int firstX = std::max(left, target.GetLeft()), lastX = target.GetRight();
    const int firstRow = std::max(0, target.GetTop() - (coverage.top + dy));
    // The target's bottom is inclusive, hence the + 1: with the top at 5 and the bottom at 9, rows
    // 0 to 4 are drawn.
    const int endRow = std::min(coverage.rows, target.GetBottom() - (coverage.top + dy) + 1);
    for (int row = firstRow; row < endRow; ++row) {
        const sMaskCoverage::sInkedSpan& span = coverage.inked[row];
        // A span's end is exclusive and the target's right is not. In a row without ink first
        // equals end, so from lies beyond to and the row is skipped.
        const int from = std::max(left + span.first, firstX);
        const int to = std::min(left + span.end - 1, lastX);
        if (from <= to)
            target.BlendRow(from, coverage.top + dy + row,
                            coverage.alphas.data() + static_cast<size_t>(row) * coverage.columns + (from - left),
                            to - from + 1, colour);
    }
}

INSTANTIATE_COLOUR_FORMS(DrawMaskCoverage);

template <typename Colour>
void DrawMaskLevels(cRasterDrawTarget& target, const sMaskLevels& levels, Colour colour, int dx, int dy)
{
    const int left = levels.left + dx, top = levels.top + dy;
    const int firstColumn = std::max(0, target.GetLeft() - left);
    const int endColumn = std::min(levels.columns, target.GetRight() - left + 1);
    const int firstRow = std::max(0, target.GetTop() - top);
    const int endRow = std::min(levels.rows, target.GetBottom() - top + 1);
    if (firstColumn >= endColumn)
        return;
    for (int row = firstRow; row < endRow; ++row)
        target.BlendLevels(left + firstColumn, top + row,
                           levels.levels.data() + static_cast<size_t>(row) * levels.columns + firstColumn,
                           endColumn - firstColumn, colour);
}

INSTANTIATE_COLOUR_FORMS(DrawMaskLevels);
