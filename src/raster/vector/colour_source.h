#pragma once

#include <cstdint>

// Gives vector drawing a colour for each pixel; false leaves the pixel unpainted. Called on the drawing thread.
class cPixelColourSource
{
public:
    virtual ~cPixelColourSource() = default;

    virtual bool GetColourGrey(int x, int y, uint8_t* colour) = 0;
    virtual bool GetColour32(int x, int y, uint32_t* colour) = 0;
    virtual bool GetColour64(int /*x*/, int /*y*/, uint64_t* /*colour*/) { return false; }

    // The same, chosen by the colour's type.
    bool GetColour(int x, int y, uint8_t* colour) { return GetColourGrey(x, y, colour); }
    bool GetColour(int x, int y, uint32_t* colour) { return GetColour32(x, y, colour); }
    bool GetColour(int x, int y, uint64_t* colour) { return GetColour64(x, y, colour); }
};
