#include "x11/canvas/pixel_format.h"

#include "raster/colour.h"

#include <algorithm>
#include <bit>

cPixelFormat::cPixelFormat(int depth, const Visual& visual)
{
    if (depth == 24 || depth == 32) {
        m_bitsPerPixel = 32;
    } else if (depth == 15 || depth == 16) {
        m_masks = {static_cast<uint16_t>(visual.blue_mask), static_cast<uint16_t>(visual.green_mask),
                   static_cast<uint16_t>(visual.red_mask)};
        if (std::ranges::all_of(m_masks, [](uint32_t mask) { return mask != 0 && std::popcount(mask) < 8; }))
            m_bitsPerPixel = 16;
    } else if (depth == 8) {
        m_masks = {0xC0, 0x38, 0x07};
        m_bitsPerPixel = 8;
    }
}

uint32_t cPixelFormat::Pack(uint32_t pixel) const
{
    uint32_t packed = 0;
    for (int channel = 0; const uint32_t mask : m_masks)
        packed |= ChannelOf(pixel, channel++) >> (8 - std::popcount(mask)) << std::countr_zero(mask);
    return packed;
}

uint32_t cPixelFormat::Unpack(uint32_t packed) const
{
    uint32_t pixel = 0;
    for (int channel = 0; const uint32_t mask : m_masks)
        pixel |= InChannel<uint32_t>((packed & mask) >> std::countr_zero(mask) << (8 - std::popcount(mask)), channel++);
    return Opaque(pixel);
}
