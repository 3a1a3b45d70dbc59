/*
 * Scales images in two passes, first across the rows that are needed, then down the columns.
 * TapsOfAxis works out once per axis which source cells feed each output and with what weights,
 * and Mix applies them to the channels. The image between the passes is held in the pixel type
 * itself, so fractions are dropped after each pass. The window form does this work, the image form
 * adds mirroring, and the line form needs only one pass.
 */
#include "raster/resample.h"

#include "raster/colour.h"
#include "raster/pixel_buffer.h"

#include <array>
#include <vector>

namespace {

// The source cells that make one output value. Those between the first and the last have the weight 1.
struct sTaps {
    int first;
    int last;
    double firstWeight = 1;
    double lastWeight = 1;
    double scale = 1;
};

// Blends the two cells whose centres, at cell + 0.5, lie around the position. Position 1.25 gives
// cells 0 and 1 the weights 0.25 and 0.75. Before the first centre, past the last or exactly on
// one, a single cell is used.
sTaps InterpolationAt(double position, int count)
{
    const int cell = std::min(static_cast<int>(position), count - 1);
    const double fraction = position - cell;
    if (fraction < 0.5 && cell > 0) {
        const double weight = fraction + 0.5;
        return {cell - 1, cell, 1 - weight, weight};
    }
    if (fraction > 0.5 && cell < count - 1) {
        const double weight = 1.5 - fraction;
        return {cell, cell + 1, weight, 1 - weight};
    }
    return {cell, cell};
}

// Averages the cells under a span, the outer ones by their covered share. When 5 cells shrink to
// 2, the second output spans 2.5 to 5: cells 2 to 4 with weights 0.5, 1 and 1, and a scale of 1 /
// 2.5.
sTaps AverageOver(double start, double end, int count)
{
    // Summed positions can run slightly past the last cell, so the end and the first cell are held
    // inside the source.
    end = std::min<double>(end, count);
    const int first = std::min(static_cast<int>(start), count - 1);
    const int endCell = static_cast<int>(end);
    sTaps taps{first, end > endCell ? endCell : endCell - 1};
    taps.firstWeight = (1 - start) + first;
    taps.lastWeight = end > endCell ? end - endCell : 1;

    double total = taps.firstWeight;
    for (int cell = first + 1; cell <= taps.last; ++cell)
        total += cell == taps.last ? taps.lastWeight : 1;
    taps.scale = 1 / total;
    return taps;
}

// The taps of the outputs from `from` on. Positions are accumulated, and the results depend on that rounding.
std::vector<sTaps> TapsOfAxis(int count, int newCount, int from, int length)
{
    const double step = static_cast<double>(count) / newCount;
    std::vector<sTaps> taps;
    taps.reserve(length);
    double position = 0;
    // Counting starts at 0 even for a later window, so that its positions carry the same rounding
    // as in the whole image.
    for (int output = 0; output < from + length; ++output, position += step)
        if (output >= from)
            taps.push_back(newCount > count ? InterpolationAt(position, count)
                                            : AverageOver(position, position + step, count));
    return taps;
}

// `values` points at the first of the taps' cells.
template <typename Pixel>
[[gnu::always_inline]] inline Pixel Mix(const sTaps& taps, const Pixel* values, size_t stride)
{
    const int last = taps.last - taps.first;
    // A single cell needs no mixing, as its weight and the scale would cancel out.
    if (last == 0)
        return *values;
    std::array<double, kChannelCount<Pixel>> sums{};
    const auto add = [&](int cell, double weight) {
#pragma GCC unroll 4
        for (size_t channel = 0; channel < sums.size(); ++channel)
            sums[channel] += ChannelOf(values[cell * stride], channel) * weight;
    };
    add(0, taps.firstWeight);
    for (int cell = 1; cell < last; ++cell)
        add(cell, 1);
    add(last, taps.lastWeight);
    return FromChannels<Pixel>([&](int channel) { return sums[channel] * taps.scale; });
}

template <typename Pixel>
void ResampleAcross(const Pixel* source, size_t width, int rows, const std::vector<sTaps>& columns, Pixel* out)
{
    for (int y = 0; y < rows; ++y, source += width)
        for (const sTaps& taps : columns)
            *out++ = Mix(taps, source + taps.first, 1);
}

// `source` starts with the first row that the taps use.
template <typename Pixel>
void ResampleDown(const Pixel* source, size_t width, const std::vector<sTaps>& rows, Pixel* out)
{
    for (const sTaps& taps : rows) {
        const Pixel* firstRow = source + (taps.first - rows.front().first) * width;
        for (size_t x = 0; x < width; ++x)
            *out++ = Mix(taps, firstRow + x, width);
    }
}

} // namespace

template <typename Pixel>
bool ResampleWindow(const Pixel* source, int width, int height, Pixel* destination, int newWidth, int newHeight,
                    const sPixelRect& window)
{
    if (!source || !destination || !PixelCount<Pixel>(width, height) || !PixelCount<Pixel>(newWidth, newHeight))
        return false;
    // The window must hold at least one row, since the first and last taps are read here. They
    // bound the source rows that the first pass has to scale.
    const auto rows = TapsOfAxis(height, newHeight, window.y, window.h);
    const int rowsUsed = rows.back().last - rows.front().first + 1;
    sPixelBuffer<Pixel> across;
    if (!AllocatePixels(across, window.w, rowsUsed))
        return false;
    ResampleAcross(source + static_cast<size_t>(rows.front().first) * width, width, rowsUsed,
                   TapsOfAxis(width, newWidth, window.x, window.w), across.data);
    ResampleDown(across.data, window.w, rows, destination);
    return true;
}

template <typename Pixel>
bool ResampleImage(const Pixel* source, int width, int height, Pixel* destination, int newWidth, int newHeight,
                   bool mirrorX, bool mirrorY)
{
    // Success also means that newWidth * newHeight fits an int, which the reversal relies on.
    if (!ResampleWindow(source, width, height, destination, newWidth, newHeight, {0, 0, newWidth, newHeight}))
        return false;
    // Reversing all pixels mirrors both ways.
    if (mirrorX)
        std::reverse(destination, destination + newWidth * newHeight);
    // The reversal has flipped the rows too. For mirrorX alone this turns them back, for mirrorY
    // alone it is the whole mirroring, and for both nothing is left to do.
    if (mirrorX != mirrorY)
        ReverseRows(destination, newWidth, newHeight);
    return true;
}

template <typename Pixel>
void ResampleLine(const Pixel* values, int count, Pixel* destination, int newCount, int stride, bool mirror)
{
    if (count < 1 || newCount < 1)
        return;
    const auto taps = TapsOfAxis(count, newCount, 0, newCount);
    // The destination must not overlap the values, which later outputs still read.
    for (ptrdiff_t i = 0; i < newCount; ++i)
        destination[(mirror ? newCount - 1 - i : i) * stride] = Mix(taps[i], values + taps[i].first, 1);
}

INSTANTIATE_COLOUR_FORMS(ResampleWindow);
INSTANTIATE_COLOUR_FORMS(ResampleImage);
INSTANTIATE_COLOUR_FORMS(ResampleLine);
