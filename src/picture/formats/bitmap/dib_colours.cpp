/*
 * Makes 32-bit pixels of stored values. Up to 8 bits a pixel go through cDibPalette, which Read or
 * UseDefault must fill before Convert looks colours up. Wider pixels go through
 * ConvertDirectColourRow, which puts the raw values into the output row and then splits them there
 * by their channel masks.
 */
#include "picture/formats/bitmap/dib_colours.h"

#include "base/byte_reader.h"
#include "picture/pixel.h"
#include "picture/stream_reader.h"

namespace {

constexpr uint32_t kDefault16Colours[] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// Five bits for each colour; the alpha mask of 0 makes the pixels opaque.
constexpr std::array<uint32_t, 4> kDefault16BitMasks = {0x7C00, 0x03E0, 0x001F, 0};

// One channel's bits within a stored pixel.
class cBitField
{
public:
    // The scale stretches the largest value of the field to 255: mask 0x7C00 has shift 10 and
    // scale 255 / 31, so 31 gives 255 and 16 gives 131. An absent mask gets 0 for both, which
    // avoids a division by zero.
    cBitField(uint32_t mask, bool scaled)
        : m_mask(mask), m_shift(mask ? std::countr_zero(mask) : 0), m_scaled(scaled),
          m_scale(mask ? 255.0f / (mask >> m_shift) : 0)
    {}

    unsigned operator()(uint32_t value) const
    {
        const uint32_t bits = (value & m_mask) >> m_shift;
        return (m_scaled ? static_cast<unsigned>(bits * m_scale) : bits) & 0xFF;
    }

private:
    uint32_t m_mask;
    int m_shift;
    bool m_scaled;
    float m_scale;
};

void SplitByMasks(const std::array<uint32_t, 4>& masks, std::span<uint32_t> pixels)
{
    const bool scaled = !std::all_of(&masks[0], &masks[3], [](uint32_t mask) { return std::popcount(mask) == 8; });
    const cBitField red(masks[0], scaled), green(masks[1], scaled), blue(masks[2], scaled), alpha(masks[3], scaled);
    for (uint32_t& pixel : pixels)
        pixel = MakePixel(red(pixel), green(pixel), blue(pixel), masks[3] ? alpha(pixel) : 0xFF);
}

} // namespace

uint64_t cDibPalette::StoredSize(const sDibHeader& header, uint64_t count)
{
    return count * (header.size == sDibHeader::kCoreSize ? 3 : 4);
}

uint64_t cDibPalette::ColoursUsed(const sDibHeader& header)
{
    return header.coloursUsed ? header.coloursUsed : 1u << header.bitCount;
}

bool cDibPalette::Read(cStreamReader& in, const sDibHeader& header, uint64_t count)
{
    // No index can reach beyond this many entries. A table of 1000 colours at 8 bits keeps 256,
    // and the other 744 are skipped below so that the reader still ends behind the table.
    m_colours.resize(std::min<uint64_t>(count, 1u << header.bitCount));
    for (uint32_t& colour : m_colours) {
        const unsigned blue = in.U8(), green = in.U8(), red = in.U8();
        colour = MakePixel(red, green, blue);
        // Passes over the fourth byte of an entry, which core headers don't have.
        in.Skip(StoredSize(header, 1) - 3);
    }
    in.Skip(StoredSize(header, count - m_colours.size()));
    // A table of one entry is filled up with black, so that both values of a bit have a colour.
    if (header.bitCount == 1)
        m_colours.resize(2, GreyPixel(0));
    return !in.Failed();
}

bool cDibPalette::UseDefault(const sDibHeader& header)
{
    if (header.bitCount == 1)
        m_colours = {GreyPixel(0), GreyPixel(255)};
    else if (header.bitCount == 4)
        for (size_t i = 0; i < std::min<uint64_t>(ColoursUsed(header), std::size(kDefault16Colours)); ++i)
            m_colours.push_back(Opaque(kDefault16Colours[i]));
    // For 8 bits nothing was added, so this fails.
    return !m_colours.empty();
}

bool cDibPalette::Convert(std::span<const unsigned char> indices, int depth, std::span<uint32_t> out) const
{
    for (size_t x = 0; x < out.size(); ++x) {
        const unsigned index = PackedSample(indices, x, depth);
        if (index >= m_colours.size())
            return false;
        out[x] = m_colours[index];
    }
    return true;
}

bool ConvertDirectColourRow(const sDibHeader& header, std::span<const unsigned char> row, std::span<uint32_t> out)
{
    cByteReader in(row);
    // At 32 bits the top byte is kept as it is; whether it is alpha is for the caller to settle.
    for (uint32_t& pixel : out)
        pixel = header.bitCount == 16 ? in.U16() : header.bitCount == 24 ? Opaque(in.U24()) : in.U32();
    if (header.HasBitFields())
        SplitByMasks(header.masks, out);
    else if (header.bitCount == 16)
        SplitByMasks(kDefault16BitMasks, out);
    // What is left is the row's padding, such as 1 byte after five 24-bit pixels.
    return std::ranges::all_of(in.Rest(), [](unsigned char padding) { return padding == 0; });
}
