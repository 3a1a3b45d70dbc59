#pragma once

#include "raster/draw_target.h"
#include "raster/vector/path_point.h"

#include <string>
#include <vector>

// Pixels with a draw target over them.
template <typename Pixel>
struct _sheet {
    _sheet(int w, int h, Pixel background = 0, const cClipControl* clip = nullptr)
        : width(w), pixels(w * h, background), target(pixels.data(), w, h, clip)
    {}
    _sheet(const _sheet&) = delete;

    Pixel At(int x, int y) const { return pixels[y * width + x]; }

    // One line for each row: '.' for 0, '#' for 255 and '+' for the rest.
    std::string Art() const
    {
        std::string art;
        for (size_t i = 0; i < pixels.size(); ++i)
            art += std::string(i && i % width == 0, '\n') + (pixels[i] == 0 ? '.' : pixels[i] == 255 ? '#' : '+');
        return art;
    }

    int width;
    std::vector<Pixel> pixels;
    _rastertarget<Pixel> target;
};

using sGreySheet = _sheet<uint8_t>;
using Greys = std::vector<uint8_t>;
using Path = std::vector<sPathPoint>;

// A move to the first point and lines through the others.
inline Path Polyline(Path points)
{
    for (sPathPoint& point : points)
        point.kind = &point == &points.front() ? kPathMove : kPathLine;
    return points;
}
