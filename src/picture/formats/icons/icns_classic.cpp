/*
 * Turns the data of one raw or run-length packed icon element into pixels with alpha. A caller
 * looks up the element's type first and passes the entry it gets to the check or to the decoding.
 * Both go through ReadColours, the check with no pixels to fill, so they accept the same data.
 * Decoding then takes the alpha from a mask inside the element or at the start of the next one,
 * and without a mask the image is opaque.
 */
#include "picture/formats/icons/icns_classic.h"

#include "base/byte_reader.h"
#include "picture/pixel.h"

#include <array>

namespace {

using Bytes = std::span<const unsigned char>;

constexpr std::string_view kImageWithOwnMask = "ICN#";
// A 1-bit image and its mask, of which the 48-pixel images can borrow the mask.
constexpr std::string_view kHugeImageWithMask = "ich#";
constexpr int kHugeSide = 48;

// Type, side, bits per pixel and mask type. Callers keep pointers to these entries, so the table
// must stay in static storage.
constexpr sIcnsClassicType kTypes[] = {
    {"ICON", 32, 1, ""},      {"ICN#", 32, 1, ""},      {"ics4", 16, 4, "s8mk"},  {"icl4", 32, 4, "l8mk"},
    {"ich4", 48, 4, "h8mk"},  {"ics8", 16, 8, "s8mk"},  {"icl8", 32, 8, "l8mk"},  {"ich8", 48, 8, "h8mk"},
    {"is32", 16, 24, "s8mk"}, {"il32", 32, 24, "l8mk"}, {"ih32", 48, 24, "h8mk"}, {"it32", 128, 24, "t8mk"},
};

// Indexed by the sample: a 0 bit is white, a 1 bit black.
constexpr uint32_t kTwoColours[] = {0xFFFFFF, 0x000000};
constexpr uint32_t k16Colours[] = {0xFFFFFF, 0xFCF305, 0xFF6402, 0xDD0806, 0xF20884, 0x4600A5, 0x0000D4, 0x02ABEA,
                                   0x1FB714, 0x006411, 0x562C05, 0x90713A, 0xC0C0C0, 0x808080, 0x404040, 0x000000};

// A cube of six levels from white down, without black; ramps of red, green, blue and grey; black.
constexpr std::array<uint32_t, 256> k256Colours = [] {
    std::array<uint32_t, 256> colours{};
    size_t next = 0;
    // The last digit, blue, changes fastest: entry 1 is 0xFFFFCC, entry 214 is 0x000033. Stopping
    // at 215 leaves out the cube's black.
    for (; next < 6 * 6 * 6 - 1; ++next)
        colours[next] = MakePixel(0xFF - next / 36 * 0x33, 0xFF - next / 6 % 6 * 0x33, 0xFF - next % 6 * 0x33);
    // Four ramps of ten levels fill entries 215 to 254; entry 255 keeps its initial zero, which is
    // black.
    for (const uint32_t channels : {0x010000, 0x000100, 0x000001, 0x010101})
        for (const uint32_t level : {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11})
            colours[next++] = channels * level;
    return colours;
}();

// Three planes of `count` pixels: red, green, blue. False unless the runs fill each of them; without pixels to fill,
// the runs are only followed.
bool UnpackRLE(Bytes data, size_t count, std::span<uint32_t> pixels)
{
    // Codes 0x00 to 0x7F announce 1 to 128 samples that follow; 0x80 to 0xFF repeat the next byte
    // 3 to 130 times.
    constexpr int kFirstRepeatCode = 0x80, kShortestRepeat = 3;
    cByteReader in(data);
    // Read as runs, these four zeros would be two single samples and would shift the red plane.
    if (in.StartsWith({"\0\0\0\0", 4}))
        in.Skip(4);
    for (const int channel : {kRedChannel, kGreenChannel, kBlueChannel}) {
        size_t at = 0;
        while (at < count && !in.AtEnd()) {
            const int code = in.U8();
            const bool repeats = code >= kFirstRepeatCode;
            // A run is cut at the end of its plane, which keeps subspan in range: with 6 samples
            // left, code 0xFF fills 6, not 130.
            const size_t length =
                std::min<size_t>(repeats ? code - kFirstRepeatCode + kShortestRepeat : code + 1, count - at);
            const std::span<uint32_t> run = pixels.empty() ? pixels : pixels.subspan(at, length);
            if (repeats) {
                const uint32_t sample = InChannel<uint32_t>(in.U8(), channel);
                // Each plane is merged into the pixel with OR, so the pixels must be zero at the
                // start.
                for (uint32_t& pixel : run)
                    pixel |= sample;
            } else {
                const Bytes samples = in.Bytes(length);
                for (size_t i = 0; i < std::min(samples.size(), run.size()); ++i)
                    run[i] |= InChannel<uint32_t>(samples[i], channel);
            }
            // Counts the whole run even if fewer samples were left; the final in.Ok() has to catch
            // that.
            at += length;
        }
        if (at < count)
            return false;
    }
    return in.Ok();
}

// Without pixels to fill, only checks the data.
bool ReadColours(const sIcnsClassicType& image, Bytes data, std::span<uint32_t> pixels)
{
    const size_t plainSize = image.PixelCount() * image.depth / 8;
    if (image.depth == 24) {
        // Only the exact raw size, 768 bytes for a 16-pixel image, is read as three bytes per
        // pixel; any other size is taken as packed.
        if (data.size() != plainSize)
            return UnpackRLE(data, image.PixelCount(), pixels);
        std::ranges::generate(pixels, [in = cByteReader(data)]() mutable { return in.U24BE(); });
        return true;
    }
    // The element with its own mask holds two bit planes of equal size, 128 + 128 bytes at 32
    // pixels.
    if (data.size() != plainSize * (image.type == kImageWithOwnMask ? 2 : 1))
        return false;
    const uint32_t* palette = image.depth == 1 ? kTwoColours : image.depth == 4 ? k16Colours : k256Colours.data();
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = palette[PackedSample(data, i, image.depth)];
    return true;
}

// A byte or a bit for each pixel; empty when there is no mask.
Bytes FindMask(const sIcnsClassicType& image, Bytes data, Bytes following)
{
    const size_t bitMaskSize = image.PixelCount() / 8;
    if (image.type == kImageWithOwnMask)
        return data.last(bitMaskSize);
    cByteReader in(following);
    const std::string_view type = in.Text(4);
    in.Skip(4); // its length
    // Skips the 288 bytes of the 1-bit image to reach its mask. For any other type the reader
    // stays just behind the header, where the 8-bit mask starts.
    if (image.side == kHugeSide && type == kHugeImageWithMask && in.Skip(bitMaskSize))
        return in.Bytes(bitMaskSize);
    return type == image.maskType ? in.Bytes(image.PixelCount()) : Bytes();
}

} // namespace

bool IcnsClassicHasAllSamples(const sIcnsClassicType& image, Bytes data)
{
    return ReadColours(image, data, {});
}

const sIcnsClassicType* FindIcnsClassicType(std::string_view type)
{
    const auto found = std::ranges::find(kTypes, type, &sIcnsClassicType::type);
    return found == std::end(kTypes) ? nullptr : found;
}

std::vector<uint32_t> DecodeIcnsClassic(const sIcnsClassicType& image, Bytes data, Bytes following)
{
    std::vector<uint32_t> pixels(image.PixelCount());
    if (!ReadColours(image, data, pixels))
        return {};
    const Bytes mask = FindMask(image, data, following);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // A mask with one byte per pixel is the alpha itself; a bit becomes 0 or 0xFF.
        const int alpha = mask.empty()                   ? 0xFF
                          : mask.size() == pixels.size() ? mask[i]
                                                         : 0xFF * PackedSample(mask, i, 1);
        pixels[i] = WithAlpha(pixels[i], alpha);
    }
    return pixels;
}
