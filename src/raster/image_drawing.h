#pragma once

#include "raster/draw_target.h"
#include "raster/matrix.h"

// Draws the image with its top-left corner at (x, y), through the matrix (null: the identity). Grey pixels replace the
// target's; the others are blended by their own alpha. False for unusable arguments, true also when nothing was drawn.
template <typename Pixel>
bool DrawImage(cRasterDrawTarget* target, const Pixel* pixels, int width, int height, bool bottomUp,
               const sAffineMatrix* matrix, float x, float y);

inline constexpr auto& DrawImageGrey = DrawImage<uint8_t>;
inline constexpr auto& DrawImage32 = DrawImage<uint32_t>;
inline constexpr auto& DrawImage64 = DrawImage<uint64_t>;
