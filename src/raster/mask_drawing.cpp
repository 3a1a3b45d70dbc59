/*
 * Paints a colour through a mask, and makes such masks from pictures. DrawMask sends an upright
 * mask to DrawMaskScaled, which averages areas, and has a turned or sheared one sampled by
 * _transformedimage. DrawMaskAt needs no matrix and blends the mask's bytes one by one.
 */
#include "raster/mask_drawing.h"

#include "raster/image_transform.h"
#include "raster/mask_coverage.h"

template <typename Colour>
bool DrawMask(cRasterDrawTarget* target, const uint8_t* mask, int width, int height, Colour colour, bool bottomUp,
              const sAffineMatrix* matrix, float x, float y)
{
    const auto mapped = MapImage(width, height, matrix, x, y);
    if (!target || !mask || !mapped)
        return false;
    // The stretch already has bottomUp worked into mirrorY, so it isn't passed on separately.
    if (const auto stretch = UprightStretch(width, height, bottomUp, matrix, x, y))
        return DrawMaskScaled(target, mask, width, height, colour, stretch->mirrorX, stretch->mirrorY, stretch->left,
                              stretch->top, stretch->width, stretch->height);
    constexpr bool kIsCoverage = true;
    // As coverage, a pixel with 1 of 4 samples on a full mask gets 255 / 4 = 63 rather than 255,
    // which smooths the slanted edges.
    const _transformedimage turned(mask, width, height, mapped->matrix, bottomUp, kIsCoverage);
    return turned.Place(*target, mapped->position, [&](int column, int row, uint8_t coverage) {
        target->BlendPixel(column, row, colour, coverage * kWeightPerLevel);
    });
}

INSTANTIATE_COLOUR_FORMS(DrawMask);

bool DrawMaskAt(cRasterDrawTarget* target, const uint8_t* mask, int width, int height, int x, int y, uint64_t colour,
                int colourForm)
{
    constexpr float kWeightPerPartialLevel = 0.003921f;
    if (!target || !mask || !PixelCount<uint8_t>(width, height))
        return false;
    const sPlacement placement{x, y};
    WithColourOfKind(colour, colourForm, [&](auto typedColour) {
        placement.Walk(placement.VisiblePart(*target, width, height), [&](int toX, int toY, int column, int row) {
            const uint8_t coverage = mask[row * width + column];
            // 255 * 0.003921 is about 0.99986, so full coverage is given as 1 to let the colour
            // through whole.
            target->BlendPixel(toX, toY, typedColour, coverage == 255 ? 1 : coverage * kWeightPerPartialLevel);
        });
        return true;
    });
    return true;
}

bool BuildMaskFromPicture(const uint32_t* pixels, int width, int height, sPixelBuffer<uint8_t>& out, bool fromGrey,
                          bool keepValues, bool rowFlag)
{
    const int count = PixelCount<uint32_t>(width, height);
    if (!pixels || count == 0)
        return false;
    out.Resize(count);
    std::transform(pixels, pixels + count, out.data, [&](uint32_t pixel) {
        const int value = fromGrey ? GreyFrom32(pixel) : ChannelOf(pixel, kAlphaChannel);
        // An alpha of 200 is stored as 200 when values are kept, and as 55 otherwise.
        return keepValues ? value : 255 - value;
    });
    // The rows are turned within the new mask, so the picture itself stays as it was.
    if (rowFlag == fromGrey)
        ReverseRows(out.data, width, height);
    return true;
}
