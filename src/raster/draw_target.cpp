#include "raster/draw_target.h"

#include "raster/clip_control.h"

#include <algorithm>

namespace {

constexpr int kFullWeight = 255;

template <typename Pixel, typename Colour>
Pixel Converted(Colour colour)
{
    if constexpr (std::is_same_v<Pixel, Colour>)
        return colour;
    else if constexpr (kIsGrey<Pixel>)
        return sizeof(Colour) == sizeof(uint32_t) ? GreyFrom32(colour) : GreyFrom64(colour);
    else if constexpr (std::is_same_v<Pixel, uint32_t>)
        return kIsGrey<Colour> ? Colour32FromGrey(colour) : Colour32From64(colour);
    else
        return kIsGrey<Colour> ? Colour64FromGrey(colour) : Colour64From32(colour);
}

template <typename Pixel>
Pixel Mix(Pixel old, Pixel colour, unsigned weight)
{
    return FromChannels<Pixel>([&](int channel) {
        return ((kFullWeight - weight) * ChannelOf(old, channel) + weight * ChannelOf(colour, channel)) / kFullWeight;
    });
}

} // namespace

template <typename Pixel>
_rastertarget<Pixel>::_rastertarget(Pixel* pixels, int width, int height, const cClipControl* clipControl)
    : m_clipControl(clipControl)
{
    if (pixels && width > 0 && height > 0) {
        m_pixels = pixels;
        this->width = width;
        this->height = height;
    }
}

template <typename Pixel>
bool _rastertarget<Pixel>::HasClip() const
{
    return m_clipControl && !m_clipControl->IsEmpty();
}

template <typename Pixel>
uint32_t _rastertarget<Pixel>::ClipCoverage(int x, int y) const
{
    return m_clipControl ? m_clipControl->GetCoverage(x, y) : kNoClipCoverage;
}

template <typename Pixel>
bool _rastertarget<Pixel>::Blend(int x, int y, Pixel colour, float alpha)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    const float weight = static_cast<uint8_t>(ClipCoverage(x, y)) * alpha * opacity;
    Pixel& pixel = m_pixels[static_cast<size_t>(y) * width + x];
    if (weight >= kFullWeight)
        pixel = Opaque(colour);
    else if (weight >= 1)
        pixel = Opaque(Mix(pixel, colour, static_cast<int>(weight)));
    return true;
}

template <typename Pixel>
bool _rastertarget<Pixel>::Fill(int x, int y, int length, Pixel colour)
{
    if (length == 0)
        return true;
    const sPixelRect run = PartInside(x, y, length, 1, width, height);
    if (run.w == 0)
        return false;
    if (!HasClip() && opacity >= 1)
        std::fill_n(m_pixels + static_cast<size_t>(y) * width + run.x, run.w, Opaque(colour));
    else
        for (int column = run.x; column < run.x + run.w; ++column)
            Blend(column, y, colour, 1);
    return true;
}

template <typename Pixel>
bool _rastertarget<Pixel>::BlendPixelGrey(int x, int y, uint8_t grey, float alpha)
{
    return Blend(x, y, Converted<Pixel>(grey), alpha);
}

template <typename Pixel>
bool _rastertarget<Pixel>::BlendPixel32(int x, int y, uint32_t colour, float alpha)
{
    return Blend(x, y, Converted<Pixel>(colour), alpha);
}

template <typename Pixel>
bool _rastertarget<Pixel>::BlendPixel64(int x, int y, uint64_t colour, float alpha)
{
    return Blend(x, y, Converted<Pixel>(colour), alpha);
}

template <typename Pixel>
bool _rastertarget<Pixel>::FillSpanGrey(int x, int y, int length, uint8_t grey)
{
    return Fill(x, y, length, Converted<Pixel>(grey));
}

template <typename Pixel>
bool _rastertarget<Pixel>::FillSpan32(int x, int y, int length, uint32_t colour)
{
    return Fill(x, y, length, Converted<Pixel>(colour));
}

template <typename Pixel>
bool _rastertarget<Pixel>::FillSpan64(int x, int y, int length, uint64_t colour)
{
    return Fill(x, y, length, Converted<Pixel>(colour));
}

template class _rastertarget<uint8_t>;
template class _rastertarget<uint32_t>;
template class _rastertarget<uint64_t>;
