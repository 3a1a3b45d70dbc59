// The separable resampler: area averages where it shrinks, linear interpolation at each output pixel's left edge where
// it enlarges. Every channel, alpha included, is treated alone and truncated.
#pragma once

#include "raster/geometry.h"

#include <cstdint>

// Writes only the `window` of the image scaled to newWidth x newHeight, as window.w x window.h pixels.
template <typename Pixel>
bool ResampleWindow(const Pixel* source, int width, int height, Pixel* destination, int newWidth, int newHeight,
                    const sPixelRect& window);

// The destination has room for newWidth x newHeight pixels.
template <typename Pixel>
bool ResampleImage(const Pixel* source, int width, int height, Pixel* destination, int newWidth, int newHeight,
                   bool mirrorX, bool mirrorY);

inline constexpr auto& ResampleImageGrey = ResampleImage<uint8_t>;
inline constexpr auto& ResampleImage32 = ResampleImage<uint32_t>;
inline constexpr auto& ResampleImage64 = ResampleImage<uint64_t>;

// Writes newCount values `stride` elements apart, from the last position backwards with `mirror`.
template <typename Pixel>
void ResampleLine(const Pixel* values, int count, Pixel* destination, int newCount, int stride, bool mirror);

inline constexpr auto& ResampleLineGrey = ResampleLine<uint8_t>;
inline constexpr auto& ResampleLine32 = ResampleLine<uint32_t>;
inline constexpr auto& ResampleLine64 = ResampleLine<uint64_t>;
