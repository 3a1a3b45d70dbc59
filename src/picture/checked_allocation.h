// Every buffer whose size comes from a picture file is allocated here.
#pragma once

#include "base/buffers.h"
#include "raster/pixel_buffer.h"

#include <cstdint>

inline constexpr int64_t kMaxPixelCount = INT32_MAX;

// Width x height, or 0 for a size that no picture may have.
constexpr int64_t CheckedPixelCount(int64_t width, int64_t height)
{
    return PixelCount<uint8_t>(width, height);
}

// Clears heap memory. Large blocks are handed back to the kernel instead of written, so a size that a file merely
// claims costs nothing until real data fills it.
void ClearLazily(std::span<std::byte> memory);

// Gives the buffer `count` zeros. False, with the buffer empty, for a count below 1 or one that memory can't hold.
template <typename T>
bool AllocateZeroed(_typebuf<T>& buffer, int64_t count)
{
    static_assert(std::is_trivial_v<T>);
    buffer.Free();
    try {
        buffer.Resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ClearLazily(std::as_writable_bytes(buffer.Span()));
    return !buffer.IsEmpty();
}

template <typename T>
bool AllocateZeroed(_typebuf<T>& buffer, int64_t width, int64_t height)
{
    return AllocateZeroed(buffer, CheckedPixelCount(width, height));
}
