#pragma once

#include "picture/pixel.h"
#include "picture/stream_reader.h"

#include <vector>

// Reads `count` entries of a red, a green and a blue byte as opaque pixels. A short table fails the reader.
inline std::vector<uint32_t> ReadColourTable(cStreamReader& in, size_t count)
{
    std::vector<uint32_t> colours(count);
    for (uint32_t& colour : colours) {
        const unsigned red = in.U8(), green = in.U8(), blue = in.U8();
        colour = MakePixel(red, green, blue);
    }
    return colours;
}
