/*
 * Draws a picture onto a target by one of two routes, both ending in the same callback that blends
 * one pixel at a time. DrawImage first maps the picture through the matrix. If the result is
 * parallel to the pixel grid, PlaceGridParallel walks the visible part and takes the stored pixels
 * as they are, or resampled ones when the size changes. Otherwise _transformedimage computes each
 * visible pixel from samples.
 */
#include "raster/image_drawing.h"

#include "raster/image_transform.h"
#include "raster/resample.h"

namespace {

template <typename Pixel>
float WeightOf(Pixel pixel)
{
    if constexpr (kIsGrey<Pixel>) {
        return 1;
    } else {
        constexpr float kWeightPerWideLevel = 0.000015259f;
        const int alpha = ChannelOf(pixel, kAlphaChannel);
        // 65535 * 0.000015259 comes to about 0.9999986, so full alpha is answered apart and weighs
        // exactly 1.
        if (alpha == kChannelMax<Pixel>)
            return 1;
        return alpha * (kChannelBits<Pixel> == 8 ? kWeightPerLevel : kWeightPerWideLevel);
    }
}

// The place of the first stored pixel of a grid-parallel image, and the directions from there.
sPlacement PlacementOf(const sMappedImage& mapped, bool bottomUp)
{
    sPlacement placement{RoundHalfAway(mapped.position.x), RoundHalfAway(mapped.position.y), mapped.width < 0,
                         mapped.height < 0};
    // The position is a pixel corner, and a mirrored image lies before it.
    placement.startX -= placement.leftwards;
    placement.startY -= placement.upwards;
    // The first stored row is then the picture's last, so the start moves to the other end and the
    // direction turns. With position.y 10 and height 5 it goes from 10 to 14 and walks up; with
    // height -5 it goes from 9 to 5 and walks down.
    if (bottomUp) {
        placement.startY += placement.upwards ? mapped.height + 1 : mapped.height - 1;
        placement.upwards = !placement.upwards;
    }
    return placement;
}

template <typename Pixel, typename Put>
bool PlaceGridParallel(const cRasterDrawTarget& target, const Pixel* pixels, int width, int height, bool bottomUp,
                       const sMappedImage& mapped, Put&& put)
{
    const int newWidth = std::abs(mapped.width);
    const int newHeight = std::abs(mapped.height);
    if (newWidth == 0 || newHeight == 0)
        return true;
    if (!PixelCount<Pixel>(newWidth, newHeight))
        return false;
    const sPlacement placement = PlacementOf(mapped, bottomUp);
    const sPixelRect part = placement.VisiblePart(target, newWidth, newHeight);
    if (part.w == 0)
        return true;

    if (newWidth == width && newHeight == height) {
        placement.Walk(part, [&](int x, int y, int column, int row) { put(x, y, pixels[row * width + column]); });
        return true;
    }
    sPixelBuffer<Pixel> scaled;
    if (!AllocatePixels(scaled, part.w, part.h) ||
        !ResampleWindow(pixels, width, height, scaled.data, newWidth, newHeight, part))
        return false;
    const Pixel* next = scaled.data;
    // The window holds the visible part alone, row by row, so the pointer can just step on as long
    // as Walk visits the pixels in that order.
    placement.Walk(part, [&](int x, int y, int, int) { put(x, y, *next++); });
    return true;
}

} // namespace

template <typename Pixel>
bool DrawImage(cRasterDrawTarget* target, const Pixel* pixels, int width, int height, bool bottomUp,
               const sAffineMatrix* matrix, float x, float y)
{
    const auto mapped = MapImage(width, height, matrix, x, y);
    if (!target || !pixels || !mapped || !PixelCount<Pixel>(width, height))
        return false;
    const auto put = [&](int column, int row, Pixel pixel) {
        target->BlendPixel(column, row, Opaque(pixel), WeightOf(pixel));
    };
    if (mapped->isGridParallel)
        return PlaceGridParallel(*target, pixels, width, height, bottomUp, *mapped, put);
    return _transformedimage(pixels, width, height, mapped->matrix, bottomUp).Place(*target, mapped->position, put);
}

INSTANTIATE_COLOUR_FORMS(DrawImage);
