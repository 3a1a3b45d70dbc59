#pragma once

#include "picture/pixel.h"

#include <span>

// Makes pixels of bits that are packed from the highest of each byte: 1 is black and 0 is white.
inline void ExpandBilevelRow(std::span<const uint8_t> bits, std::span<uint32_t> pixels)
{
    constexpr uint32_t kShades[] = {GreyPixel(255), GreyPixel(0)};
    const size_t wholeBytes = pixels.size() / 8;
    for (size_t byte = 0; byte < wholeBytes; ++byte) {
        const unsigned eight = bits[byte];
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i)
            pixels[byte * 8 + i] = kShades[eight >> (7 - i) & 1];
    }
    for (size_t x = wholeBytes * 8; x < pixels.size(); ++x)
        pixels[x] = kShades[bits[wholeBytes] >> (7 - x % 8) & 1];
}
