// The image elements of an Apple icon family that hold raw or run-length packed pixels.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct sIcnsClassicType {
    std::string_view type;
    int side;
    int depth;
    std::string_view maskType; // of the 8-bit mask that may follow the element

    size_t PixelCount() const { return side * side; }
    // What decoding may read of an element: packed pixels take two bytes each at worst, and more data is never read.
    size_t LongestData() const { return 4 + 2 * 3 * PixelCount(); }
};

// Null for any other type.
const sIcnsClassicType* FindIcnsClassicType(std::string_view type);

// Whether the data gives every sample of every pixel, as decoding needs; reads no more than the data.
bool IcnsClassicHasAllSamples(const sIcnsClassicType& image, std::span<const unsigned char> data);

// The pixels, top row first; none for data of the wrong size or too short. `following` starts with the next element's
// header.
std::vector<uint32_t> DecodeIcnsClassic(const sIcnsClassicType& image, std::span<const unsigned char> data,
                                        std::span<const unsigned char> following);
