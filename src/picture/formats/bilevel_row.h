/*
 * Turns rows of packed bits into 32-bit pixels, four at a time from a table built at compile time.
 */
#pragma once

#include "picture/pixel.h"

#include <array>
#include <cstring>
#include <span>

// Makes pixels of bits that are packed from the highest of each byte: 1 is black and 0 is white.
inline void ExpandBilevelRow(std::span<const uint8_t> bits, std::span<uint32_t> pixels)
{
    using Four = std::array<uint32_t, 4>;
    static constexpr auto kNibbles = [] {
        std::array<Four, 16> nibbles{};
        // Bit 3 is the leftmost pixel, so nibble 8 gives black, white, white, white.
        for (unsigned nibble = 0; nibble < nibbles.size(); ++nibble)
            for (int i = 0; i < 4; ++i)
                nibbles[nibble][i] = GreyPixel(nibble >> (3 - i) & 1 ? 0 : 255);
        return nibbles;
    }();
    const size_t wholeBytes = pixels.size() / 8;
    for (size_t byte = 0; byte < wholeBytes; ++byte) {
        const unsigned eight = bits[byte];
        std::memcpy(&pixels[byte * 8], &kNibbles[eight >> 4], sizeof(Four));
        std::memcpy(&pixels[byte * 8 + 4], &kNibbles[eight & 15], sizeof(Four));
    }
    // The rest of a width that 8 does not divide. Entry 0 ends in white and entry 1 in black, so
    // the bit itself picks the pixel.
    for (size_t x = wholeBytes * 8; x < pixels.size(); ++x)
        pixels[x] = kNibbles[bits[wholeBytes] >> (7 - x % 8) & 1].back();
}
