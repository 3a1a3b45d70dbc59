#pragma once

#include "x11/xlib.h"

#include <array>
#include <cstdint>

// How the default screen stores a pixel. Depth 8 is taken as 3 bits of red, 3 of green and 2 of blue.
class cPixelFormat
{
public:
    cPixelFormat(int depth, const Visual& visual);

    bool IsSupported() const { return m_bitsPerPixel != 0; }
    // A picture's pixels are the screen's as they are.
    bool IsDirect() const { return m_bitsPerPixel == 32; }
    int BitsPerPixel() const { return m_bitsPerPixel; }

    // Between 0xAARRGGBB and the screen's form, where that is not direct.
    uint32_t Pack(uint32_t pixel) const;
    uint32_t Unpack(uint32_t packed) const;

private:
    // Of blue, green and red.
    std::array<uint32_t, 3> m_masks{};
    int m_bitsPerPixel = 0;
};
