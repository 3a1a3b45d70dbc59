/*
 * Produces resized and quarter-turned pixels in fresh buffers. ReplacePixels allocates, runs a
 * fill function and swaps the result in; ScaleInto adds the checks for pictures and hands the
 * finished buffer to TakePixels. Because the source is only read until then, source and target may
 * be the same. The separable mode leaves its arithmetic to ResampleImage32, while the box mode
 * averages the covered source cells here.
 */
#include "raster/picture_scale.h"

#include "raster/colour.h"
#include "raster/picture.h"
#include "raster/pixel_buffer.h"
#include "raster/resample.h"

#include <array>
#include <vector>

namespace {

// Fills a new buffer before it replaces `out`, which may therefore hold the source.
template <typename Fill>
bool ReplacePixels(_typebuf<unsigned int>& out, int width, int height, Fill&& fill)
{
    _typebuf<unsigned int> pixels;
    const bool filled = AllocatePixels(pixels, width, height) && fill(pixels.data);
    // A failed fill thus leaves `out` empty rather than with its old or half-written pixels.
    if (!filled)
        pixels.Free();
    out.Swap(pixels);
    return filled;
}

// The result is `height` wide and `width` high. For a 3 x 2 source, the first pixel lands at index
// 1 (top right) clockwise, and at index 4 (bottom left) counter-clockwise.
bool TurnQuarter(const unsigned int* source, int width, int height, bool clockwise, _typebuf<unsigned int>& out)
{
    return ReplacePixels(out, height, width, [&](unsigned int* turned) {
        if (!source)
            return false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                turned[clockwise ? x * height + (height - 1 - y) : (width - 1 - x) * height + y] = *source++;
        return true;
    });
}

// The source cells under one output pixel of the box filter, with the share of each that it covers.
struct sBox {
    int first;
    std::vector<double> weights;
};

// Five cells scaled to two give a span of 2.5: output 0 takes cells 0, 1, 2 with weights 1, 1,
// 0.5, and output 1 takes cells 2, 3, 4 with weights 0.5, 1, 1.
sBox BoxOf(int output, double span, int count)
{
    // Keeps a span that ends a rounding error past a cell from taking in the next one.
    constexpr double kTolerance = 1e-7;
    const double start = output * span;
    sBox box{static_cast<int>(start), {}};
    double position = start;
    for (int cell = box.first; cell < count; position = ++cell) {
        // How far the cell's end lies beyond the end of the span; negative while more cells
        // follow.
        const double overhang = ((cell + 1) - start) - span;
        // Only the first cell can lose a part before the start, as `position` equals `cell` from
        // the second one on.
        const double weight = 1 - (position - cell);
        box.weights.push_back(overhang > 0 ? weight - ((cell + 1) - (span + start)) : weight);
        if (overhang > -kTolerance)
            break;
    }
    return box;
}

unsigned int BoxAverage(const cPicture& picture, const sBox& columns, const sBox& rows, double norm)
{
    std::array<double, 4> sums{};
    int y = rows.first;
    for (const double rowWeight : rows.weights) {
        const unsigned int* pixel = picture.Row(y++) + columns.first;
        for (const double columnWeight : columns.weights) {
            for (size_t channel = 0; channel < sums.size(); ++channel)
                sums[channel] += ChannelOf(*pixel, channel) * (columnWeight * rowWeight);
            ++pixel;
        }
    }
    // The weights add up to the covered area, and `norm` is its reciprocal. Alpha is averaged as a
    // channel of its own and does not weight the colours.
    return FromChannels<unsigned int>([&](int channel) { return sums[channel] * norm; });
}

void BoxFilter(const cPicture& picture, int w, int h, unsigned int* out)
{
    const double spanX = static_cast<double>(picture.GetWidth()) / w;
    const double spanY = static_cast<double>(picture.GetHeight()) / h;
    const double norm = 1 / spanX / spanY;
    // The column boxes are the same for each output row, so they are worked out once.
    std::vector<sBox> columns;
    for (int x = 0; x < w; ++x)
        columns.push_back(BoxOf(x, spanX, picture.GetWidth()));
    for (int y = 0; y < h; ++y) {
        const sBox rows = BoxOf(y, spanY, picture.GetHeight());
        for (const sBox& column : columns)
            *out++ = BoxAverage(picture, column, rows, norm);
    }
}

template <typename Fill>
bool ScaleInto(const cPicture& picture, int w, int h, cPicture* out, Fill&& fill)
{
    if (!out || picture.IsEmpty())
        return false;
    // An unchanged size is copied without filtering, and needs no work if the target is the
    // picture itself.
    if (w == picture.GetWidth() && h == picture.GetHeight())
        return out == &picture || out->SetPixels(picture.GetPixels(), w, h, false);
    _typebuf<unsigned int> scaled;
    // If filling fails, TakePixels is not reached and `out` keeps its pixels.
    return ReplacePixels(scaled, w, h, fill) && out->TakePixels(scaled, w, h);
}

} // namespace

bool ResampleRows(const unsigned int* source, int sourceWidth, int rows, int targetWidth, _typebuf<unsigned int>& out)
{
    // Source and target have the same number of rows, so only the width changes.
    return ReplacePixels(out, targetWidth, rows, [&](unsigned int* scaled) {
        return ResampleImage32(source, sourceWidth, rows, scaled, targetWidth, rows, false, false);
    });
}

bool RotatePixels90(const unsigned int* source, int width, int height, _typebuf<unsigned int>& out)
{
    return TurnQuarter(source, width, height, false, out);
}

bool RotatePixels270(const unsigned int* source, int width, int height, _typebuf<unsigned int>& out)
{
    return TurnQuarter(source, width, height, true, out);
}

bool cPicture::Resize(int w, int h, cPicture* out) const
{
    return ScaleInto(*this, w, h, out, [&](unsigned int* scaled) {
        return ResampleImage32(GetPixels(), m_width, m_height, scaled, w, h, false, false);
    });
}

bool cPicture::ScaleTo(int mode, int w, int h, cPicture* out) const
{
    // Resize is virtual, so a derived class that overrides it changes this mode too. A mode other
    // than the two known ones gives false.
    if (mode == kScaleSeparable)
        return Resize(w, h, out);
    return mode == kScaleBox && ScaleInto(*this, w, h, out, [&](unsigned int* scaled) {
               BoxFilter(*this, w, h, scaled);
               return true;
           });
}
