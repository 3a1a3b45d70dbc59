// The toolkit's own skin.
#include "base/byte_reader.h"
#include "toolkit/theme.h"

// Made by tools/skin/make_skin.py: each image's width, height and pixels, as 32-bit words.
std::span<const unsigned char> BuiltInSkinImages();

namespace {

// clang-format off
constexpr std::array<sThemeMetric, kThemeMetricCount> kMetrics = {{
    /*  0 */ {30, 16, 100}, {5, 0, 20},    {40, 16, 80}, {5, 0, 10},   {5, 0, 10},
    /*  5 */ {22, 0, 10},   {44, 0, 50},   {24, 0, 40},  {16, 0, 20},  {10, 0, 20},
    /* 10 */ {7, 0, 10},    {5, 0, 10},    {3, 0, 10},   {24, 24, 40}, {7, 0, 10},
    /* 15 */ {14, 10, 16},  {3, 1, 5},     {12, 12, 24}, {20, 12, 24}, {14, 10, 20},
    /* 20 */ {20, 10, 40},  {48, 32, 100}, {12, 12, 30}, {18, 18, 24}, {18, 18, 24},
}};

constexpr std::array<sColour, kThemeColourCount> kColours = {
    /*  0 */ 0xF3E5DF, 0xF3E5DF, 0xF3E5DF, 0xF3E5DF, 0x404040, 0x808080, 0x606060, 0xFF4040, 0xA0A0A0, 0xFFFFFF,
    /* 10 */ 0xFFFFFF, 0xF0FFFF, 0xC0C0C0, 0x404040, 0xFFFFFF, 0xFCF6F0, 0xFF9933, 0xFF9933, 0xF1EBE5, 0xF1EBE5,
    /* 20 */ 0xFFFFFF, 0xF1D5C6, 0xF1D5C6, 0xDCB6A9, 0xFCF3E1, 0xCA9685, 0xE4CDC3, 0xFCF7F5, 0xFFFCFA, 0xFFFFFF,
    /* 30 */ 0xF0F0F0, 0xF0F0FF, 0xF1D5C6, 0xDCB6A9, 0xCA9685, 0xFFFFFF, 0xFFFFFF, 0xFBF7F6, 0xF4E4DB, 0xF3E5DF,
    /* 40 */ 0x404040, 0x404040, 0xF3E5DF, 0xD6ADA0, 0xA0A0A0, 0xE0E0E0, 0xB0B0B0, 0xC0C0C0, 0xFCF7F5, 0x404040,
    /* 50 */ 0x404040, 0xFFFFFF, 0xFFFFFF, 0xEFD8CE, 0xEFD8CE, 0xEFD8CE, 0xEFD8CE, 0xEFD8CE, 0xEFD8CE, 0xE8DBD6,
    /* 60 */ 0xE8DBD6, 0x908280, 0xEBEBEB, 0xDFC4A7, 0x9B6D18, 0xF7F3EF, 0x404040, 0x000040, 0x9B8971, 0xE6DED8,
    /* 70 */ 0x8A3E1A, 0xC0C0C0, 0x000000, 0x9A6F24, 0xFFFFFF, 0xF8F8F8,
};
// clang-format on

} // namespace

sThemeDescriptor BuiltInThemeDescriptor()
{
    sThemeDescriptor descriptor{kMetrics, kColours, {}};
    cByteReader in(BuiltInSkinImages());
    for (sThemeImage& image : descriptor.images) {
        image.width = in.U32();
        image.height = in.U32();
        const auto pixels = in.Bytes(uint64_t{image.width} * image.height * sizeof(unsigned int));
        image.pixels = reinterpret_cast<const unsigned int*>(pixels.data());
    }
    return descriptor;
}
