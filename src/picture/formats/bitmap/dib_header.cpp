/*
 * Parses a bitmap header and checks its limits before the decoder sizes anything by them. Read
 * takes the short core form or the longer info forms, with the masks inside them; ReadMasks then
 * adds those that lie behind the header, so it relies on the fields that Read has set.
 */
#include "picture/formats/bitmap/dib_header.h"

#include "picture/stream_reader.h"

#include <cstdlib>

namespace {

constexpr uint32_t kLongestHeader = 124;
constexpr int64_t kLongestSide = 65536;

constexpr uint32_t FourCharacters(const char (&code)[5])
{
    return code[0] | code[1] << 8 | code[2] << 16 | code[3] << 24;
}

sDibHeader::eCompression CompressionOf(uint32_t value)
{
    switch (value) {
    case FourCharacters("RGB2"):
        return sDibHeader::kPlain;
    case FourCharacters("RLE8"):
        return sDibHeader::kRle8;
    case FourCharacters("RLE4"):
        return sDibHeader::kRle4;
    default:
        // Unknown values pass through here, and Read refuses those above kAlphaBitFields.
        return static_cast<sDibHeader::eCompression>(value);
    }
}

} // namespace

bool sDibHeader::Read(cStreamReader& in)
{
    size = in.U32();
    const bool isCore = size == kCoreSize;
    if (!isCore && (size < kInfoSize || size > kLongestHeader))
        return false;
    width = isCore ? in.U16() : in.U32();
    height = isCore ? in.U16() : in.U32();
    const int planes = in.U16();
    bitCount = in.U16();
    if (!isCore) {
        compression = CompressionOf(in.U32());
        imageSize = in.U32();
        in.Skip(8); // the resolution
        coloursUsed = in.U32();
        in.Skip(4); // the count of important colours
        uint32_t left = size - kInfoSize;
        // A 56-byte header has 16 bytes left, which hold all four masks; a 40-byte one has none.
        for (size_t i = 0; i < masks.size() && left >= sizeof(uint32_t); ++i, left -= sizeof(uint32_t))
            masks[i] = in.U32();
        in.Skip(left);
    }
    // The height may be negative, and is widened because the lowest 32-bit value has no positive
    // counterpart.
    return !in.Failed() && planes == 1 && compression <= kAlphaBitFields && width >= 1 && width <= kLongestSide &&
           height != 0 && std::abs(int64_t(height)) <= kLongestSide;
}

uint32_t sDibHeader::ReadMasks(cStreamReader& in, uint64_t available)
{
    uint32_t taken = 0;
    // Starts at the first mask that the header itself did not hold.
    if (HasBitFields())
        for (size_t i = (size - kInfoSize) / 4; i < masks.size() && taken + 4 <= available; ++i, taken += 4)
            masks[i] = in.U32();
    return taken;
}

bool sDibHeader::HasKnownBitCount() const
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

sPictSize sDibHeader::ImageSize(bool isIcon) const
{
    // An icon stored as 32 x 64 is 32 x 32 with its mask rows below; an embedded image has no such
    // rows.
    return {width, std::abs(height) / (isIcon && !IsEmbedded() ? 2 : 1)};
}
