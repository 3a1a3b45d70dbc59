// The two pixel forms of decoded pictures: uint32_t with 8 bits a channel and the deep uint64_t with 16. Both hold
// blue, green, red and alpha from the low bits up; alpha is not premultiplied.
#pragma once

#include "raster/colour.h"

#include <algorithm>
#include <span>

inline constexpr int kBlueChannel = 0;
inline constexpr int kGreenChannel = 1;
inline constexpr int kRedChannel = 2;

template <typename Pixel = uint32_t>
constexpr Pixel MakePixel(unsigned red, unsigned green, unsigned blue, unsigned alpha = kChannelMax<Pixel>)
{
    constexpr int bits = kChannelBits<Pixel>;
    return Pixel(alpha) << 3 * bits | Pixel(red) << 2 * bits | Pixel(green) << bits | Pixel(blue);
}

template <typename Pixel = uint32_t>
constexpr Pixel GreyPixel(unsigned grey, unsigned alpha = kChannelMax<Pixel>)
{
    return MakePixel<Pixel>(grey, grey, grey, alpha);
}

template <typename Pixel>
constexpr Pixel WithAlpha(Pixel pixel, int alpha)
{
    return (pixel & ~InChannel<Pixel>(kChannelMax<Pixel>, kAlphaChannel)) | InChannel<Pixel>(alpha, kAlphaChannel);
}

// Sample `index` of a row whose samples of up to 8 bits are packed from the most significant bit.
inline unsigned PackedSample(std::span<const unsigned char> row, size_t index, int depth)
{
    const uint64_t bit = uint64_t(index) * depth;
    return row[bit / 8] >> (8 - depth - bit % 8) & ((1u << depth) - 1);
}

// How a picture's 16-bit channels become bytes: (channel + offset) / divisor. The default keeps the high byte.
struct sDeepConversion {
    static constexpr double kDefaultDivisor = 256.0;

    double divisor = kDefaultDivisor;
    uint32_t offset = 0;

    uint32_t operator()(uint64_t deep) const
    {
        const double scale = 1.0 / divisor;
        return FromChannels<uint32_t>([&](int channel) { return ToByte((ChannelOf(deep, channel) + offset) * scale); });
    }

    uint32_t Channel(uint16_t value) const { return ToByte((value + offset) / divisor); }

private:
    static int ToByte(double value) { return value > 0 ? static_cast<int>(std::min(value, 255.0)) : 0; }
};
