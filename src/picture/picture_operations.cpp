// Flipping, turning, resizing and contrast stretching of a whole picture.
#include "picture/picture_base.h"

#include "picture/checked_allocation.h"
#include "raster/resample.h"

#include <algorithm>

namespace {

template <typename Pixel>
bool Resample(const _typebuf<Pixel>& source, sPictSize from, sPictSize to, _typebuf<Pixel>& out)
{
    // A missing buffer fails here, which is how ResampleRows and ResampleRowsDeep report that the
    // picture has no image in their pixel form.
    return source.data && AllocateZeroed(out, to.width, to.height) &&
           ResampleImage<Pixel>(source.data, from.width, from.height, out.data, to.width, to.height, false, false);
}

// Maps the range of colour values that some pixels use onto the full range.
template <typename Pixel>
class _contraststretch
{
public:
    explicit _contraststretch(std::span<const Pixel> pixels)
    {
        // Starting from the opposite ends lets the first pixel set both bounds. Without pixels low
        // stays above high, and the mapping keeps its defaults.
        int low = kChannelMax<Pixel>, high = 0;
        for (const Pixel pixel : pixels)
            for (const int channel : {kBlueChannel, kGreenChannel, kRedChannel}) {
                low = std::min(low, ChannelOf(pixel, channel));
                high = std::max(high, ChannelOf(pixel, channel));
            }
        // The three colours share one range, which keeps their balance. For bytes from 50 to 200
        // the scale is 255 / 150 = 1.7, so 50, 100 and 200 map to 0, 85 and 255. A picture with a
        // single value keeps the scale of 1, as the division would be by zero.
        if (low < high) {
            m_low = low;
            m_scale = double(kChannelMax<Pixel>) / (high - low);
        }
    }

    Pixel operator()(Pixel pixel) const
    {
        // Alpha is not stretched but set to its maximum, so the result is opaque.
        return FromChannels<Pixel>([&](int channel) {
            return channel == kAlphaChannel ? kChannelMax<Pixel> : (ChannelOf(pixel, channel) - m_low) * m_scale;
        });
    }

private:
    int m_low = 0;
    double m_scale = 1.0;
};

} // namespace

bool cPictBase::FlipVertical()
{
    return WithBuffer(*this, [&](auto& pixels) {
        ReverseRows(pixels.data, Width(), Height());
        return true;
    });
}

bool cPictBase::Rotate(int degrees)
{
    // Zero succeeds without touching the picture; other angles, 360 and -90 among them, are
    // refused.
    if (degrees != 90 && degrees != 180 && degrees != 270)
        return degrees == 0;
    return WithBuffer(*this, [&]<typename Pixel>(_typebuf<Pixel>& pixels) {
        // Reversing the whole buffer as one run turns round the rows and the columns together, in
        // place.
        if (degrees == 180) {
            std::ranges::reverse(pixels.Span());
            return true;
        }
        const auto [width, height] = m_size;
        _typebuf<Pixel> turned;
        // The new rows are as long as the old columns. Allocating before anything changes leaves
        // the picture intact on failure.
        if (!AllocateZeroed(turned, height, width))
            return false;
        // For a picture 3 wide and 2 high with pixels 0 to 5, 90 degrees gives the rows 2 5, 1 4
        // and 0 3, and 270 degrees gives 3 0, 4 1 and 5 2.
        for (int64_t y = 0; y < width; ++y)
            for (int64_t x = 0; x < height; ++x)
                turned[y * height + x] =
                    pixels[degrees == 90 ? x * width + width - 1 - y : (height - 1 - x) * width + y];
        Install(std::move(turned), {height, width});
        return true;
    });
}

bool cPictBase::ResizeTo(int width, int height, cPictBase& target) const
{
    return WithBuffer(*this, [&]<typename Pixel>(const _typebuf<Pixel>& pixels) {
        _typebuf<Pixel> resized;
        // The result is built in a buffer of its own, so the target keeps its former image when
        // this fails.
        if (!Resample(pixels, m_size, {width, height}, resized))
            return false;
        target.Install(std::move(resized), {width, height});
        return true;
    });
}

bool cPictBase::ResampleRows(int width, _typebuf<unsigned int>& out) const
{
    return Resample(m_pixels, m_size, {width, Height()}, out);
}

bool cPictBase::ResampleRowsDeep(int width, _typebuf<uint64_t>& out) const
{
    return Resample(m_deepPixels, m_size, {width, Height()}, out);
}

bool cPictBase::ResampleLines8(const uint32_t* source, int sourceWidth, int rows, int targetWidth, uint32_t* target)
{
    return ResampleImage(source, sourceWidth, rows, target, targetWidth, rows, false, false);
}

bool cPictBase::ResampleLines16(const uint64_t* source, int sourceWidth, int rows, int targetWidth, uint64_t* target)
{
    return ResampleImage(source, sourceWidth, rows, target, targetWidth, rows, false, false);
}

template <typename Pixel>
bool cPictBase::Normalize(const Pixel* pixels, sPictSize size)
{
    // A null pointer gives an empty span, which is refused while this picture still has its own
    // image.
    const std::span source(pixels, pixels ? CheckedPixelCount(size.width, size.height) : 0);
    // The source may be this picture's own buffer, which has to outlive the new image's start.
    const _typebuf<Pixel> previous = source.empty() ? _typebuf<Pixel>() : std::move(Buffer<Pixel>());
    if (source.empty() || !BeginImage(size.width, size.height, std::is_same_v<Pixel, uint64_t>))
        return false;
    // The range depends on all pixels, so the whole source is scanned before the first row is
    // written.
    const _contraststretch<Pixel> stretch(source);
    for (int64_t y = 0; y < size.height; ++y) {
        std::ranges::transform(source.subspan(y * size.width, size.width), OutputRow<Pixel>(y).begin(), stretch);
        CommitRow(y);
    }
    return true;
}

bool cPictBase::NormalizeFrom(const cPictBase& source)
{
    return WithBuffer(source, [&](const auto& pixels) { return Normalize(pixels.data, source.m_size); });
}

bool cPictBase::NormalizeDeepPixels(const uint64_t* pixels, int64_t width, int64_t height)
{
    return Normalize(pixels, {width, height});
}
