/*
 * Blends colours into a caller's pixel array, within its bounds and under its clip and opacity.
 * The public methods for each colour form convert the colour to the pixel's form once, then hand
 * over to one shared routine for single pixels, rows of alphas, rows of levels or solid runs.
 * These reduce to a weight from 0 to 255 that decides between leaving, mixing and replacing a
 * pixel. Rows and runs skip the clip lookup where they can, and the base class offers slower row
 * methods built on BlendPixel alone.
 */
#include "raster/draw_target.h"

#include "raster/clip_control.h"

#include <algorithm>

namespace {

constexpr int kFullWeight = 255;

// Picks the conversion at compile time. Once equal types are ruled out, two source forms remain
// for each pixel form, and the inner conditions choose between them.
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

// The alpha channel, which an opaque result overwrites, is not mixed.
template <typename Pixel>
[[gnu::always_inline]] inline Pixel MixOpaque(Pixel old, Pixel colour, unsigned weight)
{
    constexpr int kMixedChannels = kIsGrey<Pixel> ? 1 : kAlphaChannel;
    // Starts with full alpha and all colour bits 0, so the mixed channels can simply be or-ed in.
    // For grey this is plain 0.
    Pixel mixed = Opaque(Pixel{0});
#pragma GCC unroll 3
    // The two weights add up to 255, so a result never exceeds the channel's maximum. Old 100,
    // colour 200 and weight 51 give (204 * 100 + 51 * 200) / 255 = 120.
    for (int channel = 0; channel < kMixedChannels; ++channel)
        mixed |= InChannel<Pixel>(
            ((kFullWeight - weight) * ChannelOf(old, channel) + weight * ChannelOf(colour, channel)) / kFullWeight,
            channel);
    return mixed;
}

// The weight of a pixel from its clip coverage, alpha and the target's opacity: at or above kFullWeight the colour
// replaces the pixel, below 1 nothing changes.
[[gnu::always_inline]] inline float WeightOf(uint8_t clipCoverage, float alpha, float opacity)
{
    return clipCoverage * alpha * opacity;
}

// Level 0 leaves the pixel wholly untouched, its alpha included; any other level makes it opaque.
template <typename Pixel>
[[gnu::always_inline]] inline void BlendLevel(Pixel& pixel, Pixel colour, uint8_t level)
{
    if (level == kFullWeight)
        pixel = Opaque(colour);
    else if (level != 0)
        pixel = MixOpaque(pixel, colour, level);
}

template <typename Pixel>
[[gnu::always_inline]] inline void BlendWeighted(Pixel& pixel, Pixel colour, float weight)
{
    if (weight >= kFullWeight)
        pixel = Opaque(colour);
    else if (weight >= 1)
        pixel = MixOpaque(pixel, colour, static_cast<int>(weight));
}

// Pixel by pixel, for targets that have no faster way.
template <typename Colour>
void BlendEachPixel(cRasterDrawTarget& target, int x, int y, const float* alphas, int count, Colour colour)
{
    for (int i = 0; i < count; ++i)
        if (alphas[i] > 0)
            target.BlendPixel(x + i, y, colour, alphas[i]);
}

// A level above 0 as an alpha that gives the level back.
template <typename Colour>
void BlendEachLevel(cRasterDrawTarget& target, int x, int y, const uint8_t* levels, int count, Colour colour)
{
    // At full clip coverage and opacity, level 128 becomes alpha 0.50196 and weight 128.001, which
    // is cut back to 128. A factor slightly too small would lose a level here.
    for (int i = 0; i < count; ++i)
        if (levels[i] != 0)
            target.BlendPixel(x + i, y, colour, levels[i] * kWeightPerLevel);
}

} // namespace

// The base versions of the row methods end in the virtual BlendPixel methods, so a derived target
// that overrides only those still gets working rows, with whatever bounds and clip its own
// BlendPixel applies.
void cRasterDrawTarget::BlendLevelsGrey(int x, int y, const uint8_t* levels, int count, uint8_t grey)
{
    BlendEachLevel(*this, x, y, levels, count, grey);
}

void cRasterDrawTarget::BlendLevels32(int x, int y, const uint8_t* levels, int count, uint32_t colour)
{
    BlendEachLevel(*this, x, y, levels, count, colour);
}

void cRasterDrawTarget::BlendLevels64(int x, int y, const uint8_t* levels, int count, uint64_t colour)
{
    BlendEachLevel(*this, x, y, levels, count, colour);
}

void cRasterDrawTarget::BlendRowGrey(int x, int y, const float* alphas, int count, uint8_t grey)
{
    BlendEachPixel(*this, x, y, alphas, count, grey);
}

void cRasterDrawTarget::BlendRow32(int x, int y, const float* alphas, int count, uint32_t colour)
{
    BlendEachPixel(*this, x, y, alphas, count, colour);
}

void cRasterDrawTarget::BlendRow64(int x, int y, const float* alphas, int count, uint64_t colour)
{
    BlendEachPixel(*this, x, y, alphas, count, colour);
}

template <typename Pixel>
_rastertarget<Pixel>::_rastertarget(Pixel* pixels, int width, int height, const cClipControl* clipControl)
    : m_clipControl(clipControl)
{
    // Otherwise the size stays 0 x 0, and the bounds test in Blend then turns away every pixel
    // before the null pointer is used.
    if (pixels && width > 0 && height > 0) {
        m_pixels = pixels;
        this->width = width;
        this->height = height;
    }
}

template <typename Pixel>
bool _rastertarget<Pixel>::HasClip() const
{
    // A clip control with nothing in it counts as no clip, which keeps the fast paths open. It is
    // asked again on each call, so clips pushed after construction are respected.
    return m_clipControl && !m_clipControl->IsEmpty();
}

template <typename Pixel>
uint32_t _rastertarget<Pixel>::ClipCoverage(int x, int y) const
{
    // The value for no clip has 255 in its low 8 bits, so Blend can cut either result to a byte
    // and get full coverage.
    return m_clipControl ? m_clipControl->GetCoverage(x, y) : kNoClipCoverage;
}

// True means that the pixel lies inside the target, even if clip, alpha or opacity left it
// unchanged.
template <typename Pixel>
bool _rastertarget<Pixel>::Blend(int x, int y, Pixel colour, float alpha)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // The row is widened before multiplying, so that the index of a large target does not overflow
    // an int.
    BlendWeighted(m_pixels[static_cast<size_t>(y) * width + x], colour,
                  WeightOf(static_cast<uint8_t>(ClipCoverage(x, y)), alpha, opacity));
    return true;
}

template <typename Pixel>
void _rastertarget<Pixel>::BlendRowOf(int x, int y, const float* alphas, int count, Pixel colour)
{
    if (HasClip()) {
        for (int i = 0; i < count; ++i)
            if (alphas[i] > 0)
                Blend(x + i, y, colour, alphas[i]);
        return;
    }
    // From here on there is no bounds check: x, y and count must already lie inside the target, or
    // the writes land outside the pixels.
    Pixel* pixels = m_pixels + static_cast<size_t>(y) * width + x;
    for (int i = 0; i < count; ++i)
        if (alphas[i] > 0)
            BlendWeighted(pixels[i], colour, WeightOf(kFullWeight, alphas[i], opacity));
}

// Takes the levels as final weights. Neither clip nor opacity is applied and bounds are not
// checked, so the caller must have made sure that there is no clip, that opacity is full and that
// the run lies inside.
template <typename Pixel>
void _rastertarget<Pixel>::BlendLevelsOf(int x, int y, const uint8_t* levels, int count, Pixel colour)
{
    Pixel* pixels = m_pixels + static_cast<size_t>(y) * width + x;
    for (int i = 0; i < count; ++i)
        BlendLevel(pixels[i], colour, levels[i]);
}

template <typename Pixel>
void _rastertarget<Pixel>::BlendLevelsGrey(int x, int y, const uint8_t* levels, int count, uint8_t grey)
{
    BlendLevelsOf(x, y, levels, count, Converted<Pixel>(grey));
}

template <typename Pixel>
void _rastertarget<Pixel>::BlendLevels32(int x, int y, const uint8_t* levels, int count, uint32_t colour)
{
    BlendLevelsOf(x, y, levels, count, Converted<Pixel>(colour));
}

template <typename Pixel>
void _rastertarget<Pixel>::BlendLevels64(int x, int y, const uint8_t* levels, int count, uint64_t colour)
{
    BlendLevelsOf(x, y, levels, count, Converted<Pixel>(colour));
}

template <typename Pixel>
void _rastertarget<Pixel>::BlendRowGrey(int x, int y, const float* alphas, int count, uint8_t grey)
{
    BlendRowOf(x, y, alphas, count, Converted<Pixel>(grey));
}

template <typename Pixel>
void _rastertarget<Pixel>::BlendRow32(int x, int y, const float* alphas, int count, uint32_t colour)
{
    BlendRowOf(x, y, alphas, count, Converted<Pixel>(colour));
}

template <typename Pixel>
void _rastertarget<Pixel>::BlendRow64(int x, int y, const float* alphas, int count, uint64_t colour)
{
    BlendRowOf(x, y, alphas, count, Converted<Pixel>(colour));
}

template <typename Pixel>
bool _rastertarget<Pixel>::Fill(int x, int y, int length, Pixel colour)
{
    // An empty run succeeds wherever it lies, even outside the target, so this comes before the
    // bounds are looked at.
    if (length == 0)
        return true;
    const sPixelRect run = PartInside(x, y, length, 1, width, height);
    if (run.w == 0)
        return false;
    // At this opacity and without clip, Blend would reach full weight for alpha 1 and store the
    // same opaque colour, so the run can be filled directly.
    if (!HasClip() && opacity >= 1)
        std::fill_n(m_pixels + static_cast<size_t>(y) * width + run.x, run.w, Opaque(colour));
    else
        for (int column = run.x; column < run.x + run.w; ++column)
            Blend(column, y, colour, 1);
    return true;
}

// Between the 32-bit and 64-bit forms the conversion carries the colour's alpha along, but it has
// no effect: Blend writes full alpha whenever it changes a pixel.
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

// The member definitions are visible only here, and the header declares these three instantiations
// extern. A further pixel type needs a line in both places, or its users will not link.
template class _rastertarget<uint8_t>;
template class _rastertarget<uint32_t>;
template class _rastertarget<uint64_t>;
