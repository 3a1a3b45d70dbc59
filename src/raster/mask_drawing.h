// Paints a colour through a coverage mask: width x height bytes, 255 for a fully covered pixel. All text goes this way.
#pragma once

#include "raster/draw_target.h"
#include "raster/matrix.h"
#include "raster/pixel_buffer.h"

// Draws the mask with its top-left corner at (x, y), through the matrix (null: the identity). False for unusable
// arguments, true also when nothing was drawn.
template <typename Colour>
bool DrawMask(cRasterDrawTarget* target, const uint8_t* mask, int width, int height, Colour colour, bool bottomUp,
              const sAffineMatrix* matrix, float x, float y);

inline constexpr auto& DrawMaskGrey = DrawMask<uint8_t>;
inline constexpr auto& DrawMask32 = DrawMask<uint32_t>;
inline constexpr auto& DrawMask64 = DrawMask<uint64_t>;

// Stretches the mask over a rectangle of the target by area averaging.
template <typename Colour>
bool DrawMaskScaled(cRasterDrawTarget* target, const uint8_t* mask, int width, int height, Colour colour, bool mirrorX,
                    bool mirrorY, float left, float top, float destWidth, float destHeight);

inline constexpr auto& DrawMaskScaledGrey = DrawMaskScaled<uint8_t>;
inline constexpr auto& DrawMaskScaled32 = DrawMaskScaled<uint32_t>;
inline constexpr auto& DrawMaskScaled64 = DrawMaskScaled<uint64_t>;

// Draws the mask unscaled at a whole pixel. colourForm is kColourGrey, kColour32 or kColour64.
bool DrawMaskAt(cRasterDrawTarget* target, const uint8_t* mask, int width, int height, int x, int y, uint64_t colour,
                int colourForm);

// Takes the mask from the pixels' alpha or grey level, inverted unless `keepValues`. The rows are reversed when
// `rowFlag` equals `fromGrey`.
bool BuildMaskFromPicture(const uint32_t* pixels, int width, int height, sPixelBuffer<uint8_t>& out, bool fromGrey,
                          bool keepValues, bool rowFlag);
