// The hot path of all upright text: a mask averaged over the area of each target pixel, first across, then down.
#include "raster/coordinates.h"
#include "raster/mask_drawing.h"

#include <array>
#include <vector>

namespace {

// A mask scaled to less than this, in pixels, is not drawn.
constexpr float kSmallestSize = 0.05f;
// Masks of up to this many rows, which all glyphs are, need no allocation.
constexpr int kRowsOnStack = 512;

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

    double Sum(const uint8_t* cells, ptrdiff_t stride) const
    {
        double sum = m_firstWeight > 0 ? cells[m_first * stride] * m_firstWeight : 0;
        for (int cell = m_first + 1; cell < m_last; ++cell)
            sum += cells[cell * stride];
        return m_lastWeight > 0 ? sum + cells[m_last * stride] * m_lastWeight : sum;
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

float AlphaOver(const cInterval& interval, const uint8_t* column)
{
    constexpr double kPreciseWeightPerLevel = 0.0039216;
    const double sum = interval.Sum(column, 1);
    if (interval.IsInOneCell())
        return static_cast<float>(sum) * kWeightPerLevel;
    return static_cast<float>(sum * kPreciseWeightPerLevel / interval.Weight());
}

} // namespace

template <typename Colour>
bool DrawMaskScaled(cRasterDrawTarget* target, const uint8_t* mask, int width, int height, Colour colour, bool mirrorX,
                    bool mirrorY, float left, float top, float destWidth, float destHeight)
{
    if (!target || !mask || !PixelCount<uint8_t>(width, height) || !InDrawingRange(left, top, destWidth, destHeight) ||
        destWidth < 0 || destHeight < 0)
        return false;
    if (destWidth < kSmallestSize || destHeight < kSmallestSize)
        return true;
    const cAxisWalk firstRow(top, destHeight, height, target->GetTop(), target->GetBottom());
    if (firstRow.IsDone())
        return true;

    std::array<uint8_t, kRowsOnStack> shortColumn;
    std::vector<uint8_t> longColumn(height > kRowsOnStack ? height : 0);
    uint8_t* averages = longColumn.empty() ? shortColumn.data() : longColumn.data();
    const uint8_t* firstCells = mirrorX ? mask + width - 1 : mask;

    for (cAxisWalk column(left, destWidth, width, target->GetLeft(), target->GetRight()); !column.IsDone();
         column.Advance()) {
        const cInterval across = column.Interval();
        for (int y = 0; y < height; ++y)
            averages[mirrorY ? height - 1 - y : y] =
                static_cast<uint8_t>(across.Sum(firstCells + y * width, mirrorX ? -1 : 1) / across.Weight());
        for (cAxisWalk row = firstRow; !row.IsDone(); row.Advance())
            if (const float alpha = AlphaOver(row.Interval(), averages); alpha > 0)
                target->BlendPixel(column.Pixel(), row.Pixel(), colour, alpha);
    }
    return true;
}

INSTANTIATE_COLOUR_FORMS(DrawMaskScaled);
