/*
 * Holds what a PNG's header, palette and transparency chunks say, and converts unfiltered rows to
 * pixels by it. The header must be read first, since its depth and colour type decide how the
 * other chunks are checked and how samples are unpacked. Transparency goes into the palette's
 * alpha for an indexed picture; for grey and true colour it becomes a key pixel, which is looked
 * for after a row is converted. Rows of 16-bit samples need the Convert for 64-bit pixels, and all
 * others the one for 32-bit pixels.
 */
#include "picture/formats/png/png_layout.h"

#include "base/byte_reader.h"
#include "picture/pixel.h"

#include <bit>

namespace {

constexpr size_t kHeaderSize = 13;
// Some writers use this for "not interlaced".
constexpr int kInterlaceUnset = 255;

} // namespace

int cPngLayout::SamplesPerPixel() const
{
    switch (m_colourType) {
    case kGreyAlpha:
        return 2;
    case kTrueColour:
        return 3;
    case kTrueColourAlpha:
        return 4;
    default:
        return 1;
    }
}

bool cPngLayout::IsDepthAllowed() const
{
    switch (m_colourType) {
    case kGrey:
        // A single set bit leaves 1, 2, 4, 8 and 16, and refuses 0.
        return std::has_single_bit(unsigned(m_depth)) && m_depth <= 16;
    case kIndexed:
        return std::has_single_bit(unsigned(m_depth)) && m_depth <= 8;
    case kTrueColour:
    case kGreyAlpha:
    case kTrueColourAlpha:
        return m_depth == 8 || m_depth == 16;
    default:
        return false;
    }
}

bool cPngLayout::ReadHeader(std::span<const unsigned char> data)
{
    // A second header is refused; bytes beyond the thirteenth are ignored.
    if (HasHeader() || data.size() < kHeaderSize)
        return false;
    cByteReader in(data);
    m_width = in.U32BE();
    m_height = in.U32BE();
    m_depth = in.U8();
    // Any byte can be stored here; IsDepthAllowed refuses the values that are not in the
    // enumeration.
    m_colourType = static_cast<eColourType>(in.U8());
    in.Skip(1); // the compression method
    m_filterMethod = in.U8();
    m_interlace = in.U8();
    m_key.reset();
    // The fields are already stored when this gives false, so a caller must go by the result and
    // not by HasHeader.
    return m_width != 0 && m_height != 0 && IsDepthAllowed() &&
           (m_interlace <= kAdam7 || m_interlace == kInterlaceUnset);
}

bool cPngLayout::ReadPalette(std::span<const unsigned char> data)
{
    // A palette has at most as many colours as the depth can index: 16 for a depth of 4.
    if (data.empty() || data.size() % 3 != 0 || data.size() / 3 > MaxSample() + 1)
        return false;
    m_palette.clear();
    for (size_t i = 0; i < data.size(); i += 3)
        m_palette.push_back(MakePixel(data[i], data[i + 1], data[i + 2]));
    return true;
}

bool cPngLayout::ReadTransparency(std::span<const unsigned char> data)
{
    if (m_colourType == kIndexed) {
        // The palette must come first, or there are no entries to change. Entries beyond the data
        // keep their alpha.
        if (data.size() > m_palette.size())
            return false;
        for (size_t i = 0; i < data.size(); ++i)
            m_palette[i] = WithAlpha(m_palette[i], data[i]);
        return true;
    }
    // Two bytes for each sample at any depth: 2 for grey, 6 for true colour.
    if (!HasHeader() || (m_colourType != kGrey && m_colourType != kTrueColour) || data.size() != 2u * SamplesPerPixel())
        return false;
    cByteReader in(data);
    const unsigned red = in.U16BE();
    const unsigned green = m_colourType == kGrey ? red : in.U16BE();
    const unsigned blue = m_colourType == kGrey ? red : in.U16BE();
    if (std::max({red, green, blue}) > MaxSample())
        return false;
    // Must equal the scale in Convert, or the key would match no pixel. At a depth of 4 it is 17,
    // so a sample of 5 becomes 85 in both. At 16 it is 0, but the deep key does not use it.
    const unsigned scale = 255 / MaxSample();
    m_key = IsDeep() ? MakePixel<uint64_t>(red, green, blue) : MakePixel(red * scale, green * scale, blue * scale);
    return true;
}

template <typename Pixel>
void cPngLayout::ConvertWholeSamples(std::span<const unsigned char> row, std::span<Pixel> out) const
{
    const auto sample = [row](size_t index) -> unsigned {
        // The pixel form alone decides the sample width. Deep samples have their high byte first:
        // 0x12, 0x34 give 0x1234.
        return sizeof(Pixel) == sizeof(uint64_t) ? row[2 * index] << 8 | row[2 * index + 1] : row[index];
    };
    const auto fill = [out](auto pixelAt) {
        for (size_t x = 0; x < out.size(); ++x)
            out[x] = pixelAt(x);
    };
    if (m_colourType == kGrey)
        fill([=](size_t x) { return GreyPixel<Pixel>(sample(x)); });
    else if (m_colourType == kGreyAlpha)
        fill([=](size_t x) { return GreyPixel<Pixel>(sample(2 * x), sample(2 * x + 1)); });
    else if (m_colourType == kTrueColour)
        fill([=](size_t x) { return MakePixel<Pixel>(sample(3 * x), sample(3 * x + 1), sample(3 * x + 2)); });
    else
        fill([=](size_t x) {
            return MakePixel<Pixel>(sample(4 * x), sample(4 * x + 1), sample(4 * x + 2), sample(4 * x + 3));
        });
}

template <typename Pixel>
void cPngLayout::ApplyKey(std::span<Pixel> pixels) const
{
    // The whole pixel must match, with all its colours; only its alpha changes.
    if (m_key)
        std::ranges::replace(pixels, Pixel(*m_key), WithAlpha(Pixel(*m_key), 0));
}

bool cPngLayout::Convert(std::span<const unsigned char> row, std::span<uint32_t> out) const
{
    if (m_colourType == kIndexed) {
        for (size_t x = 0; x < out.size(); ++x) {
            const unsigned index = PackedSample(row, x, m_depth);
            // A row may be partly converted when this refuses it.
            if (index >= m_palette.size())
                return false;
            out[x] = m_palette[index];
        }
    } else if (m_depth < 8) {
        // Only grey gets here, as no other colour type but indexed allows depths below 8. The
        // scale spreads samples over 0 to 255: at a depth of 2, 3 becomes 255.
        const unsigned scale = 255 / MaxSample();
        for (size_t x = 0; x < out.size(); ++x)
            out[x] = GreyPixel(PackedSample(row, x, m_depth) * scale);
    } else {
        ConvertWholeSamples(row, out);
    }
    ApplyKey(out);
    return true;
}

bool cPngLayout::Convert(std::span<const unsigned char> row, std::span<uint64_t> out) const
{
    // Indexed pictures are never 16 bits deep, so no palette is needed and nothing can fail.
    ConvertWholeSamples(row, out);
    ApplyKey(out);
    return true;
}
