// Turns a line of each component's samples into opaque pixels.
#pragma once

#include <cstdint>
#include <span>

// CMYK and YCCK are stored inverted, as Adobe's programs write them, unless they are plain.
enum eJPEGColour {
    kJPEGColourUnknown,
    kJPEGColourGrey,
    kJPEGColourYCbCr,
    kJPEGColourRGB,
    kJPEGColourCMYK,
    kJPEGColourYCCK,
    kJPEGColourYCCKPlain,
    kJPEGColourCMYKPlain,
};

template <typename Sample>
using JPEGLines = std::span<const std::span<const Sample>>;

// Both give false for a transform that they don't have, and when the lines are too few or shorter than `out`.
bool ConvertJPEGRow(eJPEGColour transform, int precision, JPEGLines<uint8_t> lines, std::span<uint32_t> out);
// For a precision above 8. Grey and RGB samples stay as they are; YCbCr gives 8-bit results in the high bytes.
bool ConvertJPEGRow(eJPEGColour transform, int precision, JPEGLines<uint16_t> lines, std::span<uint64_t> out);
