/*
 * Decodes TGA files by way of a header check, an optional colour map and a source that yields one
 * finished pixel per call. DecodeInfo needs the header alone; Decode then skips the identification
 * field, reads the map and fills the rows from cPixelSource. Pixels of 32 bits may be gone through
 * twice, first to learn whether their alpha is used. Read errors are not tested at each read but
 * remembered by the reader and the source, and asked for at the end of a step.
 */
#include "picture/formats/tga.h"

#include "picture/stream_reader.h"

#include <vector>

namespace {

enum eImageKind { kColourMapped = 1, kTrueColour = 2, kGrey = 3 };

constexpr uint8_t kRunLengthFlag = 0x08;   // in the image type
constexpr uint8_t kTopRowFirstFlag = 0x20; // in the descriptor
constexpr uint8_t kInterleavingMask = 0xC0;
constexpr uint64_t kHeaderSize = 18;
constexpr int kDepthWithAlpha = 32;
// Black at full opacity, which leaves just the alpha bits set.
constexpr uint32_t kAlphaMask = GreyPixel(0);

struct sHeader {
    uint8_t identificationLength;
    int kind;
    bool isRunLength;
    uint16_t mapLength;
    int mapDepth;
    sPictSize size;
    int depth;
    uint8_t descriptor;
};

bool IsColourDepth(int depth)
{
    return depth == 16 || depth == 24 || depth == kDepthWithAlpha;
}

// Reads the 18 bytes of the header in file order and tests for failure once at the end. Type 10,
// for instance, splits into kind 2 and the run-length flag 8.
std::optional<sHeader> ReadHeader(cStreamReader& in)
{
    sHeader header;
    header.identificationLength = in.U8();
    const uint8_t mapType = in.U8(), imageType = in.U8();
    header.kind = imageType & ~kRunLengthFlag;
    header.isRunLength = imageType & kRunLengthFlag;
    in.Skip(2); // the index of the map's first entry
    header.mapLength = in.U16();
    header.mapDepth = in.U8();
    const uint32_t origin = in.U32();
    header.size = {in.U16(), in.U16()};
    header.depth = in.U8();
    header.descriptor = in.U8();

    // Map type, length and depth must agree with each other and with the kind, which stands in for
    // the missing signature.
    const bool hasMap = mapType == 1 && header.mapLength != 0 && header.mapDepth != 0;
    const bool hasNoMap = mapType == 0 && header.mapLength == 0 && header.mapDepth == 0;
    const bool isDirect = header.kind == kTrueColour || header.kind == kGrey;
    if (in.Failed() || !(header.kind == kColourMapped ? hasMap : isDirect && hasNoMap) || origin != 0 ||
        header.size.IsEmpty() || (header.depth != 8 && !IsColourDepth(header.depth)))
        return std::nullopt;
    return header;
}

// Holds what Decode needs beyond a plausible header. DecodeInfo does not ask it, so a size may be
// given for a file that Decode refuses, such as an interleaved one. Grey and mapped pixels must
// have 8 bits here, because ReadPixel takes one byte for them.
bool IsDecodable(const sHeader& header)
{
    return (header.descriptor & kInterleavingMask) == 0 &&
           (header.kind == kTrueColour) == IsColourDepth(header.depth) &&
           (header.kind != kColourMapped || IsColourDepth(header.mapDepth));
}

uint32_t ReadColour(cStreamReader& in, int depth)
{
    if (depth == kDepthWithAlpha)
        return in.U32();
    const unsigned low = in.U16();
    if (depth == 24)
        return kAlphaMask | in.U8() << 16 | low;
    // The product is cut off, not rounded: 16 gives 131. Bit 15 is not used.
    constexpr double kFiveBitsToEight = 8.2258;
    const auto channel = [&](int shift) { return static_cast<unsigned>((low >> shift & 31) * kFiveBitsToEight); };
    return MakePixel(channel(10), channel(5), channel(0));
}

bool HasAlpha(uint32_t pixel)
{
    return (pixel & kAlphaMask) != 0;
}

// Expects the reader at the map's first entry. A map without any alpha is made opaque as a whole.
// Without a map the length is 0, so nothing is read and the result is empty.
std::vector<uint32_t> ReadColourMap(cStreamReader& in, const sHeader& header)
{
    std::vector<uint32_t> map(header.mapLength);
    std::ranges::generate(map, [&] { return ReadColour(in, header.mapDepth); });
    if (std::ranges::none_of(map, HasAlpha))
        for (uint32_t& colour : map)
            colour |= kAlphaMask;
    return map;
}

// Gives the pixels in the order in which they are stored. Packets run on across the ends of rows.
class cPixelSource
{
public:
    cPixelSource(cStreamReader& in, const sHeader& header, std::span<const uint32_t> map)
        : m_in(in), m_header(header), m_map(map)
    {}

    bool Failed() const { return m_badIndex || m_in.Failed(); }

    // In run-length files a packet byte comes first: 0x83 means the next pixel four times, 0x02
    // means three pixels stored one by one. A run's pixel is read once and kept in m_run.
    uint32_t Next()
    {
        constexpr uint8_t kRunPacketFlag = 0x80;
        if (!m_header.isRunLength)
            return ReadPixel();
        if (m_leftInPacket == 0) {
            const uint8_t packet = m_in.U8();
            m_leftInPacket = (packet & ~kRunPacketFlag) + 1;
            m_run = packet & kRunPacketFlag ? std::optional(ReadPixel()) : std::nullopt;
        }
        --m_leftInPacket;
        return m_run ? *m_run : ReadPixel();
    }

    // Reads on to the first pixel whose alpha is not 0.
    bool FindAlpha()
    {
        for (int64_t left = m_header.size.width * m_header.size.height; left > 0 && !Failed(); --left)
            if (HasAlpha(Next()))
                return true;
        return false;
    }

private:
    uint32_t ReadPixel()
    {
        if (m_header.kind == kTrueColour)
            return ReadColour(m_in, m_header.depth);
        const uint8_t value = m_in.U8();
        if (m_header.kind == kGrey)
            return GreyPixel(value);
        // One index outside the map spoils the source for good: mapped pixels are 0 from then on
        // and Failed reports it.
        m_badIndex |= value >= m_map.size();
        return m_badIndex ? 0 : m_map[value];
    }

    cStreamReader& m_in;
    // Held by reference, like the reader, so both must outlive the source.
    const sHeader& m_header;
    const std::span<const uint32_t> m_map;
    int m_leftInPacket = 0;
    std::optional<uint32_t> m_run;
    bool m_badIndex = false;
};

} // namespace

bool cPictTGA::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    cStreamReader in(stream);
    const auto header = ReadHeader(in);
    if (header)
        info = {header->size.width, header->size.height};
    return header.has_value();
}

bool cPictTGA::Decode(cFileIOTarget& stream)
{
    cStreamReader in(stream);
    const auto header = ReadHeader(in);
    if (!header || !IsDecodable(*header) || !in.Seek(kHeaderSize + header->identificationLength))
        return false;
    const auto map = ReadColourMap(in, *header);
    if (in.Failed() || !BeginImage(header->size.width, header->size.height))
        return false;

    // Many programs leave all alpha bytes 0 and mean an opaque picture.
    const uint64_t pixelsStart = in.Position();
    // The search uses a source of its own, because it leaves the reader and the packet state
    // somewhere inside the pixels. Decoding starts again from pixelsStart with a fresh one.
    const bool isAlphaUnused = header->depth == kDepthWithAlpha && !cPixelSource(in, *header, map).FindAlpha();
    const uint32_t addedAlpha = isAlphaUnused ? kAlphaMask : 0;
    if (!in.Seek(pixelsStart))
        return false;

    cPixelSource source(in, *header, map);
    for (int64_t row = 0; row < Height() && !source.Failed(); ++row) {
        // Without the flag the rows are stored bottom first, as in the picture. With it, row 0 of
        // 3 goes to y = 2.
        const int64_t y = header->descriptor & kTopRowFirstFlag ? Height() - 1 - row : row;
        std::ranges::generate(OutputRow(y), [&] { return source.Next() | addedAlpha; });
        CommitRow(y);
    }
    return !source.Failed();
}
