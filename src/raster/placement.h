// Where the pixels of a mask or image land on a draw target.
#pragma once

#include "raster/draw_target.h"
#include "raster/geometry.h"
#include "raster/matrix.h"

#include <optional>

// Lays an image pixel for pixel: its first pixel at (startX, startY), the others in the given directions.
struct sPlacement {
    // The columns and rows of an image of this size that land inside the target.
    sPixelRect VisiblePart(const cRasterDrawTarget& target, int width, int height) const;

    // Calls put(x, y, column, row) for each pixel of that part.
    template <typename Put>
    void Walk(const sPixelRect& part, Put&& put) const
    {
        for (int row = part.y; row < part.y + part.h; ++row)
            for (int column = part.x; column < part.x + part.w; ++column)
                put(leftwards ? startX - column : startX + column, upwards ? startY - row : startY + row, column, row);
    }

    int startX = 0;
    int startY = 0;
    bool leftwards = false;
    bool upwards = false;
};

// An image's position and edges after a matrix.
struct sMappedImage {
    sAffineMatrix matrix;
    sFloatPoint position;
    // Rounded to whole pixels, the image's edges are neither turned nor sheared.
    bool isGridParallel;
    // The rounded size of a grid-parallel image, negative where it is mirrored.
    int width;
    int height;
};

// Nothing for a size below 1 or an image that does not lie within the drawing range. A null matrix is the identity.
std::optional<sMappedImage> MapImage(int width, int height, const sAffineMatrix* matrix, float x, float y);
