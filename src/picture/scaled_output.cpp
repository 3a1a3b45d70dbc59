#include "picture/scaled_output.h"

#include "picture/checked_allocation.h"
#include "picture/pixel.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace {

// A pixel that arrives as separate channels weighs a third for each colour, and nothing for its alpha.
constexpr double kWholeChannelWeight = 1.0f / 3;
constexpr double kSplitChannelWeight = 0.3333333;
// Wider pictures have their column shares worked out pixel by pixel.
constexpr int64_t kMostTabledColumns = 1 << 16;

// How a source pixel that starts at `start` in the reduced image is shared between two neighbouring cells.
struct sSplit {
    int64_t cell;
    int count = 1;
    double shares[2] = {1.0, 0.0};

    sSplit(double start, double length, int64_t cells) : cell(static_cast<int64_t>(start))
    {
        const auto next = static_cast<int64_t>(start + length);
        if (next != cell && next < cells) {
            count = 2;
            shares[0] = next - start;
            shares[1] = 1.0 - shares[0];
        }
    }
};

// Sums each channel over the pixels: four pixels at a time in 16-bit lanes, as many as a lane holds, then the rest.
std::array<uint32_t, 4> ChannelTotals(std::span<const uint32_t> pixels)
{
    constexpr size_t kPixelsAtOnce = 4;
    constexpr size_t kPixelsPerLaneSum = 256 * kPixelsAtOnce;
    const __m128i zero = _mm_setzero_si128();
    __m128i totals = zero;
    while (pixels.size() >= kPixelsAtOnce) {
        const auto chunk = pixels.first(std::min(pixels.size(), kPixelsPerLaneSum) / kPixelsAtOnce * kPixelsAtOnce);
        // Each holds the channels of two pixels.
        __m128i low = zero, high = zero;
        for (size_t i = 0; i < chunk.size(); i += kPixelsAtOnce) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk.data() + i));
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(four, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(four, zero));
        }
        for (const __m128i two : {low, high})
            totals = _mm_add_epi32(totals, _mm_add_epi32(_mm_unpacklo_epi16(two, zero), _mm_unpackhi_epi16(two, zero)));
        pixels = pixels.subspan(chunk.size());
    }
    alignas(16) std::array<uint32_t, 4> sums;
    _mm_store_si128(reinterpret_cast<__m128i*>(sums.data()), totals);
    for (const uint32_t pixel : pixels)
        for (int channel = 0; channel < kChannelCount<uint32_t>; ++channel)
            sums[channel] += ChannelOf(pixel, channel);
    return sums;
}

// Whether the means, fitted into the box as a picture of their own, come to the size of the picture's place in it.
bool MeansLandAsThePicture(sPictSize means, sPictSize picture, const sPictScaleTarget& target)
{
    return means.FittedIn({target.width, target.height}).AtLeastOnePixel() == FittedInTarget(picture, target);
}

} // namespace

bool cScaledOutput::Attach(sPictScaleTarget* target)
{
    if (!target || !target->IsUsable())
        return false;
    Detach();
    m_target = target;
    return true;
}

void cScaledOutput::Detach()
{
    m_target = nullptr;
    m_active = false;
    m_cells = {};
    m_columns = {};
    m_runEnds = {};
    m_hasChannelWeights = false;
}

bool cScaledOutput::Begin(sPictSize picture)
{
    return Start(picture, picture, 1);
}

// Means that, fitted into the box alone, land at the picture's size in it are reduced as a picture of their own.
// Otherwise their aspect differs, as the last column or row of blocks lies partly outside the picture, and fitted alone
// they could leave a margin inside the picture's place; so each is placed where its block lies in the picture, cut at
// its edge.
bool cScaledOutput::BeginBlockMeans(sPictSize picture, int side)
{
    const sPictSize means{(picture.width + side - 1) / side, (picture.height + side - 1) / side};
    if (!m_target || m_target->mode != kScaleModeFit || MeansLandAsThePicture(means, picture, *m_target))
        return Start(means, means, 1);
    return Start(picture, means, side);
}

// Each delivered pixel stands for a block of `side` x `side` of the picture's, the blocks of the bottom row cut short
// where the picture's height is not a whole number of them.
bool cScaledOutput::Start(sPictSize picture, sPictSize delivered, int side)
{
    const auto place = m_target && m_target->IsUsable() && CheckedPixelCount(delivered.width, delivered.height) > 0
                           ? PlaceInTarget(picture, *m_target)
                           : std::nullopt;
    if (!place) {
        Detach();
        return false;
    }
    m_left = place->left;
    m_bottom = place->bottom;
    m_neededX0 = m_target->x;
    m_neededY0 = m_target->y;
    m_bottomCut = 0.0;
    if (place->isWindow) {
        m_factor = m_target->factor;
        m_reduced = place->visible;
        const auto inSource = [&](int64_t side) { return std::min<double>(side / m_factor + 0.5, kMaxPixelCount); };
        m_neededX1 = m_neededX0 + static_cast<int64_t>(inSource(m_reduced.width));
        m_neededY1 = m_neededY0 + static_cast<int64_t>(inSource(m_reduced.height));
    } else {
        const double factor = picture.LongerSideFactor(place->scaled);
        m_reduced = picture.Scaled(factor);
        // A reduced picture rounded up, as a level of a wavelet, may have a few pixels more than its place: it is
        // taken a cell for a pixel, so that no cell is left out.
        m_factor = std::min(factor * side, 1.0);
        m_bottomCut = factor * (delivered.height * side - picture.height);
        m_neededX1 = delivered.width - 1;
        m_neededY1 = delivered.height - 1;
    }
    m_active = IsDirect() || AllocateZeroed(m_cells, m_reduced.width, m_reduced.height);
    if (!m_active)
        Detach();
    else if (!IsDirect() && delivered.width <= kMostTabledColumns)
        TabulateColumns(delivered.width);
    return m_active;
}

// The shares of Distribute along one axis of `cells` cells, for a pixel that begins at `start`, in cells: the nearest
// cell, or the one or two cells that the pixel overlaps.
cScaledOutput::sShares cScaledOutput::SharesAlong(double start, int64_t cells) const
{
    if (!SplitsPixels()) {
        const auto cell = static_cast<int64_t>(start + 0.5);
        return {cell, cell >= 0 && cell < cells ? 1 : 0};
    }
    if (start < 0 || start >= cells)
        return {};
    const sSplit split(start, m_factor, cells);
    return {split.cell, split.count, {split.shares[0], split.shares[1]}};
}

cScaledOutput::sShares cScaledOutput::SharesAcross(int64_t x) const
{
    return SharesAlong((x - m_target->x) * m_factor, m_reduced.width);
}

cScaledOutput::sShares cScaledOutput::SharesUp(int64_t y) const
{
    return SharesAlong(RowStart(y), m_reduced.height);
}

// A bottom row of blocks cut short starts at the picture's edge, and the rows above it as much lower.
double cScaledOutput::RowStart(int64_t y) const
{
    const double start = (y - m_target->y) * m_factor;
    return m_bottomCut == 0.0 ? start : std::max(start - m_bottomCut, 0.0);
}

void cScaledOutput::TabulateColumns(int64_t width)
{
    m_columns.resize(width);
    m_runEnds.resize(width);
    for (int64_t x = 0; x < width; ++x)
        m_columns[x] = SharesAcross(x);
    for (int64_t x = width - 1; x >= 0; --x) {
        const bool sameAsNext =
            x + 1 < width && m_columns[x + 1].cell == m_columns[x].cell && m_columns[x + 1].count == m_columns[x].count;
        m_runEnds[x] = sameAsNext ? m_runEnds[x + 1] : x + 1;
    }
}

uint32_t* cScaledOutput::DirectPixel(int64_t x, int64_t y) const
{
    x += m_left - m_target->x;
    y += m_bottom - m_target->y;
    const bool inside = x >= 0 && x < m_target->width && y >= 0 && y < m_target->height;
    return inside ? &m_target->pixels[y * m_target->width + x] : nullptr;
}

// Calls add(cell, share) for the nearest cell, or for the up to four cells that the pixel overlaps.
template <typename AddShare>
void cScaledOutput::Distribute(int64_t x, int64_t y, AddShare&& add)
{
    const sShares across = SharesAcross(x), up = SharesUp(y);
    for (int j = 0; j < up.count; ++j)
        for (int i = 0; i < across.count; ++i)
            add(m_cells[(up.cell + j) * m_reduced.width + across.cell + i], across.shares[i] * up.shares[j]);
}

bool cScaledOutput::PutPixel(int64_t x, int64_t y, uint32_t pixel)
{
    if (!m_active)
        return false;
    if (IsDirect()) {
        if (uint32_t* place = DirectPixel(x, y))
            *place = pixel;
        return true;
    }
    Distribute(x, y, [&](sCell& cell, double share) { Accumulate(cell, pixel, share); });
    return true;
}

void cScaledOutput::Accumulate(sCell& cell, uint32_t pixel, double share)
{
    for (int channel = 0; channel < kChannelCount<uint32_t>; ++channel)
        cell.sums[channel] += static_cast<float>(share * ChannelOf(pixel, channel));
    cell.weight += share;
}

// Each run of pixels that fall into one cell is summed in integers and added at once. In this mode only whole numbers
// are added, so a sum that stays within what a float holds exactly is the float that adding them one by one would
// give, in any order; a channel that would pass that is added pixel by pixel. Whole weights likewise.
void cScaledOutput::AddToNearest(sCell* cells, std::span<const uint32_t> pixels, int64_t firstX)
{
    for (int64_t x = firstX; !pixels.empty();) {
        const auto length = static_cast<size_t>(std::min<int64_t>(std::ssize(pixels), m_runEnds[x] - x));
        if (const sShares& across = m_columns[x]; across.count != 0)
            AddRun(cells[across.cell], pixels.first(length));
        pixels = pixels.subspan(length);
        x += static_cast<int64_t>(length);
    }
}

void cScaledOutput::AddRun(sCell& cell, std::span<const uint32_t> run)
{
    constexpr double kExactFloatSum = 1 << 24;
    constexpr double kExactDoubleSum = 1LL << 52;
    const std::array<uint32_t, 4> totals = ChannelTotals(run);
    for (int channel = 0; channel < kChannelCount<uint32_t>; ++channel) {
        float& sum = cell.sums[channel];
        if (sum + static_cast<double>(totals[channel]) <= kExactFloatSum) {
            sum = static_cast<float>(sum + static_cast<double>(totals[channel]));
            continue;
        }
        for (const uint32_t pixel : run)
            sum += static_cast<float>(ChannelOf(pixel, channel));
    }
    if (!m_hasChannelWeights && cell.weight < kExactDoubleSum) {
        cell.weight += static_cast<double>(run.size());
        return;
    }
    for (size_t i = 0; i < run.size(); ++i)
        cell.weight += 1.0;
}

bool cScaledOutput::PutBlock(int64_t x, int64_t firstY, int64_t lastY, std::span<const uint32_t> pixels, int64_t width)
{
    const bool isTabled = x >= 0 && width > 0 && x + width <= std::ssize(m_columns);
    if (!m_active || IsDirect() || SplitsPixels() || !isTabled || m_runEnds[x] < x + width)
        return false;
    const sShares across = m_columns[x], first = SharesUp(firstY), last = SharesUp(lastY);
    const bool isOneCell = first.count == 1 && last.count == 1 && first.cell == last.cell;
    if (across.count == 0 || !isOneCell)
        return false;
    AddRun(m_cells[first.cell * m_reduced.width + across.cell], pixels);
    return true;
}

bool cScaledOutput::PutRow(int64_t y, std::span<const uint32_t> pixels, int64_t firstX, int step)
{
    if (!m_active)
        return false;
    const bool isTabled = firstX >= 0 && step > 0 &&
                          firstX + static_cast<int64_t>(pixels.size() - !pixels.empty()) * step < std::ssize(m_columns);
    if (IsDirect() || !isTabled) {
        for (size_t i = 0; i < pixels.size(); ++i)
            PutPixel(firstX + static_cast<int64_t>(i) * step, y, pixels[i]);
        return true;
    }
    const sShares up = SharesUp(y);
    if (up.count == 0)
        return true;
    sCell* const cells = &m_cells[up.cell * m_reduced.width];
    if (!SplitsPixels() && step == 1) {
        AddToNearest(cells, pixels, firstX);
        return true;
    }
    for (size_t index = 0; index < pixels.size(); ++index) {
        const sShares& across = m_columns[firstX + static_cast<int64_t>(index) * step];
        for (int j = 0; j < up.count; ++j)
            for (int i = 0; i < across.count; ++i)
                Accumulate(cells[j * m_reduced.width + across.cell + i], pixels[index],
                           across.shares[i] * up.shares[j]);
    }
    return true;
}

bool cScaledOutput::PutChannel(int64_t x, int64_t y, uint8_t value, int channel)
{
    if (!m_active)
        return false;
    if (channel < 0 || channel > kAlphaChannel)
        return true;
    if (IsDirect()) {
        if (uint32_t* place = DirectPixel(x, y))
            *place |= InChannel<uint32_t>(value, channel);
        return true;
    }
    const double weight = channel == kAlphaChannel ? 0.0 : SplitsPixels() ? kSplitChannelWeight : kWholeChannelWeight;
    m_hasChannelWeights = true;
    Distribute(x, y, [=](sCell& cell, double share) {
        cell.sums[channel] += static_cast<float>(share * value);
        cell.weight += share * weight;
    });
    return true;
}

bool cScaledOutput::NeedsRect(int64_t x0, int64_t x1, int64_t y0, int64_t y1) const
{
    return m_neededX0 <= x1 && m_neededX1 >= x0 && m_neededY0 <= y1 && m_neededY1 >= y0;
}

void cScaledOutput::End()
{
    if (m_active && !IsDirect()) {
        // The reduced size is rounded from the longer side's factor, and so can pass the box by a pixel.
        const int64_t rows = std::min(m_reduced.height, m_target->height - m_bottom);
        const int64_t columns = std::min(m_reduced.width, m_target->width - m_left);
        for (int64_t row = 0; row < rows; ++row)
            for (int64_t column = 0; column < columns; ++column) {
                const sCell& cell = m_cells[row * m_reduced.width + column];
                const double scale = cell.weight == 0.0 ? 0.0 : 1.0 / cell.weight;
                m_target->pixels[(m_bottom + row) * m_target->width + m_left + column] = FromChannels<uint32_t>(
                    [&](int channel) { return std::min(cell.sums[channel] * scale + 0.5, 255.0); });
            }
    }
    Detach();
}
