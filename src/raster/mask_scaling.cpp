// The hot path of all upright text: a mask averaged over the area of each target pixel, first across, then down.
#include "raster/coordinates.h"
#include "raster/mask_coverage.h"
#include "raster/mask_drawing.h"

#include <array>
#include <numeric>
#include <vector>

namespace {

// A mask scaled to less than this, in pixels, is not drawn.
constexpr float kSmallestSize = 0.05f;

// Rows that are summed side by side, since each addition of one sum waits for the one before.
constexpr int kRowsAtOnce = 6;

// Looking a level up is faster than converting it.
constexpr auto kLevels = [] {
    std::array<double, 256> levels;
    std::iota(levels.begin(), levels.end(), 0);
    return levels;
}();

// The stretch [start, end) of a line of mask cells. Cells outside the mask weigh in as 0, so a mask fades at its edges.
class cInterval
{
public:
    cInterval(double start, double end, int cells)
    {
        const auto first = static_cast<int64_t>(std::floor(start));
        const auto last = static_cast<int64_t>(std::floor(end));
        m_isInOneCell = first == last;
        const double firstWeight = m_isInOneCell ? 1 : (first + 1) - start;
        const double lastWeight = m_isInOneCell ? 0 : end - last;
        // Cell by cell, as in Sum, so that both round alike.
        m_weight = firstWeight;
        for (int64_t cell = first + 1; cell < last; ++cell)
            m_weight += 1;
        m_weight += lastWeight;

        m_first = static_cast<int>(std::max<int64_t>(first, -1));
        m_last = static_cast<int>(std::min<int64_t>(last, cells));
        m_firstWeight = m_first >= 0 ? firstWeight : 0;
        m_lastWeight = m_last >= 0 && m_last < cells ? lastWeight : 0;
    }

    bool IsInOneCell() const { return m_isInOneCell; }
    double Weight() const { return m_weight; }

    // Over `lines` lines of cells that lie `pitch` apart.
    template <int lines>
    [[gnu::always_inline]] std::array<double, lines> Sum(const uint8_t* cells, ptrdiff_t stride, ptrdiff_t pitch) const
    {
        std::array<double, lines> sums{};
        const auto add = [&](int cell, double weight) {
#pragma GCC unroll 8
            for (int line = 0; line < lines; ++line)
                sums[line] += kLevels[cells[cell * stride + line * pitch]] * weight;
        };
        if (m_firstWeight > 0)
            add(m_first, m_firstWeight);
        for (int cell = m_first + 1; cell < m_last; ++cell)
            add(cell, 1);
        if (m_lastWeight > 0)
            add(m_last, m_lastWeight);
        return sums;
    }

private:
    int m_first;
    int m_last;
    double m_firstWeight;
    double m_lastWeight;
    double m_weight;
    bool m_isInOneCell;
};

// Steps along one axis through the target's pixels under the mask. Positions in the mask are accumulated.
class cAxisWalk
{
public:
    cAxisWalk(float from, float length, int cells, int firstVisible, int lastVisible)
        : m_cells(cells), m_pixel(static_cast<int>(std::floor(from))),
          m_lastPixel(std::min(static_cast<int>(std::ceil(from + length)), lastVisible)),
          m_step(static_cast<double>(cells) / length), m_start(-(from - m_pixel) * m_step)
    {
        while (m_pixel < firstVisible && !IsDone())
            Advance();
    }

    bool IsDone() const { return m_pixel > m_lastPixel || m_start >= m_cells; }
    int Pixel() const { return m_pixel; }
    cInterval Interval() const { return {m_start, m_start + m_step, m_cells}; }

    void Advance()
    {
        ++m_pixel;
        m_start += m_step;
    }

private:
    int m_cells;
    int m_pixel;
    int m_lastPixel;
    double m_step;
    double m_start;
};

// What a draw works with besides its result. Each thread keeps its own, so that drawing text allocates nothing once
// these have grown to the largest glyph.
struct sScaleScratch {
    std::vector<cInterval> down;
    std::vector<cInterval> across;
    std::vector<uint8_t> averages;
};

sScaleScratch& ScratchOfThisThread()
{
    thread_local sScaleScratch scratch;
    return scratch;
}

// The intervals of the visible pixels along one axis, worked out once for the whole draw. Gives the first pixel.
int WorkOutIntervals(cAxisWalk walk, std::vector<cInterval>& intervals)
{
    const int firstPixel = walk.Pixel();
    intervals.clear();
    for (; !walk.IsDone(); walk.Advance())
        intervals.push_back(walk.Interval());
    return firstPixel;
}

// The mask as the draw reads it, mirrored or not: cell (column, row) lies at first[column * stride + row * pitch].
struct sMaskCells {
    sMaskCells(const uint8_t* mask, int width, int height, bool mirrorX, bool mirrorY)
        : first(mask + (mirrorX ? width - 1 : 0) + (mirrorY ? (height - 1) * width : 0)), stride(mirrorX ? -1 : 1),
          pitch(mirrorY ? -width : width), height(height)
    {}

    const uint8_t* first;
    ptrdiff_t stride;
    ptrdiff_t pitch;
    int height;
};

// Writes the average of each row, in groups of `rows` as long as there are enough.
template <int rows>
void AverageRows(const cInterval& across, const uint8_t* cells, ptrdiff_t stride, ptrdiff_t pitch, int count,
                 uint8_t* averages)
{
    const double weight = across.Weight();
    int y = 0;
    for (; y + rows <= count; y += rows) {
        const auto sums = across.Sum<rows>(cells + y * pitch, stride, pitch);
#pragma GCC unroll 8
        for (int row = 0; row < rows; ++row)
            averages[y + row] = static_cast<uint8_t>(sums[row] / weight);
    }
    if (y < count)
        AverageRows<1>(across, cells + y * pitch, stride, pitch, count - y, averages + y);
}

float AlphaOver(const cInterval& interval, const uint8_t* column)
{
    constexpr double kPreciseWeightPerLevel = 0.0039216;
    const double sum = interval.Sum<1>(column, 1, 0)[0];
    if (interval.IsInOneCell())
        return static_cast<float>(sum) * kWeightPerLevel;
    return static_cast<float>(sum * kPreciseWeightPerLevel / interval.Weight());
}

// The row averages of one column of pixels, and from them the alphas of that column.
void ScaleColumn(const sMaskCells& cells, const cInterval& across, const std::vector<cInterval>& down,
                 std::vector<uint8_t>& averages, float* alphas, int alphaPitch)
{
    AverageRows<kRowsAtOnce>(across, cells.first, cells.stride, cells.pitch, cells.height, averages.data());
    for (size_t row = 0; row < down.size(); ++row)
        alphas[row * alphaPitch] = AlphaOver(down[row], averages.data());
}

void FindInkedSpans(sMaskCoverage& coverage)
{
    coverage.inked.assign(coverage.rows, {});
    for (int row = 0; row < coverage.rows; ++row) {
        const float* alphas = coverage.alphas.data() + static_cast<size_t>(row) * coverage.columns;
        sMaskCoverage::sInkedSpan& span = coverage.inked[row];
        while (span.first < coverage.columns && !(alphas[span.first] > 0))
            ++span.first;
        span.end = coverage.columns;
        while (span.end > span.first && !(alphas[span.end - 1] > 0))
            --span.end;
    }
}

} // namespace

bool IsDrawableStretch(const sMaskStretch& stretch)
{
    return InDrawingRange(stretch.left, stretch.top, stretch.width, stretch.height) && stretch.width >= 0 &&
           stretch.height >= 0;
}

bool ScaleMaskCoverage(const uint8_t* mask, int width, int height, const sMaskStretch& stretch,
                       const sPixelBounds& bounds, sMaskCoverage& out)
{
    // Emptied, not replaced, so that a reused coverage keeps its memory.
    static_cast<sCoveredArea&>(out) = {};
    out.alphas.clear();
    out.inked.clear();
    if (!mask || !PixelCount<uint8_t>(width, height) || !IsDrawableStretch(stretch))
        return false;
    if (stretch.width < kSmallestSize || stretch.height < kSmallestSize)
        return true;
    sScaleScratch& scratch = ScratchOfThisThread();
    out.top = WorkOutIntervals(cAxisWalk(stretch.top, stretch.height, height, bounds.top, bounds.bottom), scratch.down);
    if (scratch.down.empty()) {
        out.top = 0;
        return true;
    }
    out.left =
        WorkOutIntervals(cAxisWalk(stretch.left, stretch.width, width, bounds.left, bounds.right), scratch.across);
    out.columns = static_cast<int>(scratch.across.size());
    out.rows = static_cast<int>(scratch.down.size());
    out.alphas.assign(static_cast<size_t>(out.columns) * out.rows, 0.0f);

    const sMaskCells cells(mask, width, height, stretch.mirrorX, stretch.mirrorY);
    scratch.averages.assign(height, 0);
    for (int column = 0; column < out.columns; ++column)
        ScaleColumn(cells, scratch.across[column], scratch.down, scratch.averages, out.alphas.data() + column,
                    out.columns);
    FindInkedSpans(out);
    return true;
}

template <typename Colour>
bool DrawMaskScaled(cRasterDrawTarget* target, const uint8_t* mask, int width, int height, Colour colour, bool mirrorX,
                    bool mirrorY, float left, float top, float destWidth, float destHeight)
{
    if (!target)
        return false;
    const sMaskStretch stretch{left, top, destWidth, destHeight, mirrorX, mirrorY};
    const sPixelBounds visible{target->GetLeft(), target->GetTop(), target->GetRight(), target->GetBottom()};
    // Reused, as the scratch is, so that an uncached draw allocates nothing.
    thread_local sMaskCoverage coverage;
    if (!ScaleMaskCoverage(mask, width, height, stretch, visible, coverage))
        return false;
    DrawMaskCoverage(*target, coverage, colour, 0, 0);
    return true;
}

INSTANTIATE_COLOUR_FORMS(DrawMaskScaled);
