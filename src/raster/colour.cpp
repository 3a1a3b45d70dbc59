/*
 * Converts colours between grey, 32-bit and 64-bit forms. Channels are widened by multiplying by
 * 257 and narrowed by dropping the low byte, so 8-bit values survive the round trip.
 */
#include "raster/colour.h"

namespace {

// Spreads 8 bits over 16, so that 0xFF becomes 0xFFFF.
constexpr int kWiden = 257;

int Luminance(int red, int green, int blue)
{
    // The weights add up to 0.9999, so without this shortcut white would come out as 254.
    if (red == green && green == blue)
        return red;
    return static_cast<int>(green * 0.587f + blue * 0.114f + red * 0.2989f);
}

// Red and blue change places between the 32-bit and the 64-bit form.
constexpr int kChannelInOtherForm[] = {2, 1, 0, kAlphaChannel};

} // namespace

uint8_t GreyFrom32(uint32_t colour)
{
    return Luminance(ChannelOf(colour, 2), ChannelOf(colour, 1), ChannelOf(colour, 0));
}

uint8_t GreyFrom64(uint64_t colour)
{
    return Luminance(ChannelOf(colour, 0), ChannelOf(colour, 1), ChannelOf(colour, 2)) >> 8;
}

uint32_t Colour32FromGrey(uint8_t grey)
{
    // The multiplication copies the level into three channels: 0x80 becomes 0xFF808080.
    return Opaque<uint32_t>(grey * 0x010101u);
}

uint32_t Colour32From64(uint64_t colour)
{
    return FromChannels<uint32_t>([&](int channel) { return ChannelOf(colour, kChannelInOtherForm[channel]) >> 8; });
}

uint64_t Colour64FromGrey(uint8_t grey)
{
    return Colour64From32(Colour32FromGrey(grey));
}

uint64_t Colour64From32(uint32_t colour)
{
    return FromChannels<uint64_t>(
        [&](int channel) { return ChannelOf(colour, kChannelInOtherForm[channel]) * kWiden; });
}
