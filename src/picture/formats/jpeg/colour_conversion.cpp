/*
 * Converts rows of decoded samples to pixels, one row at a time and without state between calls.
 * Each ConvertJPEGRow picks a function for one pixel by the colour transform, and Convert checks
 * the lines and runs it over the row. YCbCr goes through tables of integer shares and a clamping
 * table; the inks are scaled by their black in floating point.
 */
#include "picture/formats/jpeg/colour_conversion.h"

#include "picture/formats/jpeg/jpeg_headers.h"
#include "picture/pixel.h"

#include <utility>

namespace {

constexpr int kFull = 255;
constexpr int kChromaZero = 128;
constexpr int kFractionBits = 16;
constexpr int kHalf = 1 << (kFractionBits - 1);
// Just above 1 / 255, so that full values survive the truncation.
constexpr double kPerStep = 0.003921568627451;

struct sRGB {
    int red, green, blue;
};

// What a chroma value adds to its own channel and, with 16 fraction bits, to green (ITU-T T.871).
struct sChromaShare {
    int32_t own, green;
};

constexpr auto ChromaShares(int toOwn, int toGreen, int greenRounding)
{
    std::array<sChromaShare, kFull + 1> table;
    // Own shares are rounded to whole steps at once. Green gets a part from both chroma values, so
    // its shares keep their fraction until the two are added.
    for (int x = -kChromaZero; x < kChromaZero; ++x)
        table[x + kChromaZero] = {(toOwn * x + kHalf) >> kFractionBits, toGreen * x + greenRounding};
    return table;
}

// Only one of the two tables carries the rounding half for green. With it in both, the sum would
// be a whole half step too high.
constexpr auto kCbShares = ChromaShares(116130, -22554, kHalf);
constexpr auto kCrShares = ChromaShares(91881, -46802, 0);

// The results lie less than 256 outside the range of a byte.
sRGB FromYCbCr(uint8_t y, uint8_t cb, uint8_t cr)
{
    // For y 100, cb 128, cr 228 this gives red 100 + 140 = 240, green 100 - 71 = 29 and blue 100.
    return {y + kCrShares[cr].own, y + ((kCbShares[cb].green + kCrShares[cr].green) >> kFractionBits),
            y + kCbShares[cb].own};
}

constexpr int kLimitMargin = 256;
// Clamps by lookup for values from -256 to 511. FromYCbCr stays within -227 to 480, and so does
// 255 minus its results.
constexpr auto kLimited = [] {
    std::array<uint8_t, 3 * kLimitMargin> table;
    for (int i = 0; i < std::ssize(table); ++i)
        table[i] = std::clamp(i - kLimitMargin, 0, kFull);
    return table;
}();

int Limit(int value)
{
    return kLimited[value + kLimitMargin];
}

template <typename Pixel = uint32_t, typename Map>
Pixel MapToPixel(sRGB colour, Map&& map)
{
    return MakePixel<Pixel>(map(colour.red), map(colour.green), map(colour.blue));
}

uint32_t InvertedCMYKPixel(int c, int m, int y, int k)
{
    // Both values are stored inverted, so 255 means no ink and the product is the light that is
    // left: ink 200 with k 128 gives 100.39, cut to 100.
    return MapToPixel({c, m, y}, [&](int ink) { return int(ink * kPerStep * (k * kPerStep) * kFull); });
}

uint32_t PlainYCCKPixel(int y, int cb, int cr, int k)
{
    const auto channel = [&](double value) {
        // The black is applied before the clamp, so a channel that is over 255 by itself may still
        // count in full: 300 at half black gives about 150, not 128. Adding 0.5 rounds where the
        // cast alone would cut.
        return std::clamp(int(value * ((kFull - k) * kPerStep) + 0.5), 0, kFull);
    };
    cb -= kChromaZero;
    cr -= kChromaZero;
    return MakePixel(channel(y + 1.402 * cr), channel(y - 0.3441363 * cb - 0.71413636 * cr), channel(y + 1.772 * cb));
}

// Calls `pixelOf` with one sample of each of the first `count` lines.
template <size_t count, typename Sample, typename Pixel, typename PixelOf>
bool Convert(JPEGLines<Sample> lines, std::span<Pixel> out, PixelOf&& pixelOf)
{
    // The number of lines has to be known before they are indexed. All checks come before the
    // first write, so a refused row leaves `out` as it was; surplus lines and samples are ignored,
    // and an empty `out` succeeds.
    return lines.size() >= count&& [&]<size_t... component>(std::index_sequence<component...>)
    {
        const std::array<std::span<const Sample>, count> in{lines[component]...};
        if (((in[component].size() < out.size()) || ...))
            return false;
        for (size_t x = 0; x < out.size(); ++x)
            out[x] = pixelOf(in[component][x]...);
        return true;
    }
    (std::make_index_sequence<count>());
}

} // namespace

bool ConvertJPEGRow(eJPEGColour transform, int precision, JPEGLines<uint8_t> lines, std::span<uint32_t> out)
{
    // Samples of fewer bits keep their own scale, so results are capped at its top, which is 31
    // for a precision of 5.
    const auto limit = [highest = (1 << precision) - 1](int value) { return std::min(Limit(value), highest); };
    switch (transform) {
    case kJPEGColourGrey:
        return Convert<1>(lines, out, [](int grey) { return GreyPixel(grey); });
    case kJPEGColourYCbCr:
        if (precision < kJPEGBytePrecision)
            return Convert<3>(lines, out, [&](auto... ycc) { return MapToPixel(FromYCbCr(ycc...), limit); });
        // At byte precision the table's own top of 255 is the cap, and the second comparison can
        // go.
        return Convert<3>(lines, out, [](auto... ycc) { return MapToPixel(FromYCbCr(ycc...), Limit); });
    case kJPEGColourRGB:
        return Convert<3>(lines, out, [](auto... rgb) { return MakePixel(rgb...); });
    case kJPEGColourCMYK:
        return Convert<4>(lines, out, InvertedCMYKPixel);
    case kJPEGColourCMYKPlain:
        // Inverts all four inks, black included, to share the code for stored inverted ones.
        return Convert<4>(lines, out, [](auto... inks) { return InvertedCMYKPixel(kFull - inks...); });
    case kJPEGColourYCCK:
        // The conversion yields the complement of what is stored for CMYK, so it is turned round
        // before black scales it: y 55 with neutral chroma and k 128 gives 200, then 100.
        return Convert<4>(lines, out, [&](int y, int cb, int cr, int k) {
            return MapToPixel(FromYCbCr(y, cb, cr), [&](int ink) { return int(k * kPerStep * limit(kFull - ink)); });
        });
    case kJPEGColourYCCKPlain:
        return Convert<4>(lines, out, PlainYCCKPixel);
    default:
        return false;
    }
}

bool ConvertJPEGRow(eJPEGColour transform, int precision, JPEGLines<uint16_t> lines, std::span<uint64_t> out)
{
    // At 12 bits 4095 becomes 255. A sample beyond its precision is capped, since FromYCbCr takes
    // bytes and would wrap it.
    const auto narrow = [&](int sample) { return std::min(sample >> (precision - kJPEGBytePrecision), kFull); };
    switch (transform) {
    case kJPEGColourGrey:
        return Convert<1>(lines, out, [](int grey) { return GreyPixel<uint64_t>(grey); });
    case kJPEGColourYCbCr:
        return Convert<3>(lines, out, [&](auto... ycc) {
            return MapToPixel<uint64_t>(FromYCbCr(narrow(ycc)...), [](int value) { return Limit(value) << 8; });
        });
    case kJPEGColourRGB:
        return Convert<3>(lines, out, [](auto... rgb) { return MakePixel<uint64_t>(rgb...); });
    default:
        return false;
    }
}
