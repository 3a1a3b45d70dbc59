// Points and rectangles in the pixel coordinates of a picture or draw target: x to the right, y downward.
// Pixel (i, j) covers [i, i+1) x [j, j+1).
#pragma once

struct sFloatPoint {
    float x = 0;
    float y = 0;

    bool operator==(const sFloatPoint&) const = default;
};

struct sFloatRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool operator==(const sFloatRect&) const = default;
};

struct sPixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const sPixelRect&) const = default;
};
