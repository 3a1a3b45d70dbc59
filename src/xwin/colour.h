#pragma once

#include <cstdint>

// The colour of pens, fills, texts and the theme: 0x00BBGGRR. The top byte is ignored.
using sColour = uint32_t;

inline constexpr sColour kBlack = 0x000000;
inline constexpr sColour kWhite = 0xFFFFFF;

constexpr sColour MakeColour(uint8_t red, uint8_t green, uint8_t blue)
{
    return red | green << 8 | blue << 16;
}

constexpr uint8_t RedOf(sColour colour)
{
    return static_cast<uint8_t>(colour);
}

constexpr uint8_t GreenOf(sColour colour)
{
    return static_cast<uint8_t>(colour >> 8);
}

constexpr uint8_t BlueOf(sColour colour)
{
    return static_cast<uint8_t>(colour >> 16);
}

// The colour as an opaque picture pixel, 0xFFRRGGBB.
constexpr uint32_t PicturePixelOf(sColour colour)
{
    return 0xFF000000 | RedOf(colour) << 16 | GreenOf(colour) << 8 | BlueOf(colour);
}
