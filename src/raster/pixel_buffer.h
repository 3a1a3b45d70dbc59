#pragma once

#include "base/buffers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

template <typename Pixel>
using sPixelBuffer = _typebuf<Pixel>;

// width x height, or 0 when a side is below 1, the count reaches 2^31 or the bytes don't fit into the address space.
template <typename Pixel>
constexpr int PixelCount(int64_t width, int64_t height)
{
    constexpr int64_t kMost = std::min<int64_t>(INT32_MAX, PTRDIFF_MAX / sizeof(Pixel));
    if (width < 1 || height < 1 || width > kMost || height > kMost || width * height > kMost)
        return 0;
    return static_cast<int>(width * height);
}

// Gives the buffer width x height pixels that are not cleared, or empties it and gives false.
template <typename Pixel>
bool AllocatePixels(sPixelBuffer<Pixel>& buffer, int64_t width, int64_t height)
{
    buffer.Resize(PixelCount<Pixel>(width, height));
    return buffer.count > 0;
}

// Turns an image upside down in place.
template <typename Pixel>
void ReverseRows(Pixel* pixels, size_t width, size_t height)
{
    for (size_t y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels + y * width, pixels + (y + 1) * width, pixels + (height - 1 - y) * width);
}
