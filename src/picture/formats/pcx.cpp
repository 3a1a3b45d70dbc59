/*
 * Decodes a run-length encoded PCX file into the base class's picture. Reading the info and
 * decoding both parse the header first; a decode then chooses the palette for a one-plane file,
 * returns to the end of the header and expands one scan line at a time. A line is unpacked into a
 * buffer that holds its planes one after another, and is converted and committed before the next
 * is read. The file's first line goes to the highest row.
 */
#include "picture/formats/pcx.h"

#include "picture/formats/colour_table.h"

namespace {

constexpr uint64_t kHeaderSize = 128;
constexpr size_t kHeaderColours = 16;

struct sHeader {
    sPictSize size;
    std::vector<uint32_t> palette;
    int planes = 0;
    size_t bytesPerLine = 0; // of one plane
};

std::optional<sHeader> ReadHeader(cStreamReader& in)
{
    constexpr uint8_t kManufacturer = 10, kVersion = 5, kRunLengthEncoding = 1, kBitsPerPlane = 8;
    constexpr uint8_t kColourPalette = 1, kGreyPalette = 2;
    if (in.U8() != kManufacturer || in.U8() != kVersion || in.U8() != kRunLengthEncoding || in.U8() != kBitsPerPlane)
        return std::nullopt;
    const uint16_t left = in.U16(), top = in.U16(), right = in.U16(), bottom = in.U16();
    const uint16_t horizontalResolution = in.U16(), verticalResolution = in.U16();
    if (left != 0 || top != 0 || right == 0 || bottom == 0 || horizontalResolution == 0 || verticalResolution == 0)
        return std::nullopt;

    // The corners are inclusive, so a right edge of 639 makes a width of 640. The sum is an int,
    // and 65535 gives 65536 without wrapping.
    sHeader header{{right + 1, bottom + 1}, ReadColourTable(in, kHeaderColours)};
    const uint8_t reserved = in.U8();
    header.planes = in.U8();
    header.bytesPerLine = in.U16();
    const uint8_t paletteKind = in.U8();
    // The header's last byte is never looked at.
    if (!in.Skip(kHeaderSize - 1 - in.Position()) || reserved != 0 || (header.planes != 1 && header.planes != 3) ||
        header.bytesPerLine <= right || (paletteKind != kColourPalette && paletteKind != kGreyPalette))
        return std::nullopt;
    return header;
}

// The palette at the end of the file replaces the header's, which counts as missing when it is all black.
bool ChoosePalette(cStreamReader& in, std::vector<uint32_t>& palette)
{
    constexpr size_t kEndColours = 256;
    constexpr uint64_t kEndPaletteSize = 1 + 3 * kEndColours;
    constexpr uint8_t kEndPaletteMarker = 12;
    // The size is tested first so that the subtraction cannot wrap. A missing marker falls back on
    // the header's colours, but a failed read does not.
    if (in.Size() < kEndPaletteSize || !in.Seek(in.Size() - kEndPaletteSize) || in.U8() != kEndPaletteMarker)
        return !in.Failed() && std::ranges::any_of(palette, [](uint32_t colour) { return colour != GreyPixel(0); });
    palette = ReadColourTable(in, kEndColours);
    return !in.Failed();
}

// A run may go on into the line's next plane, but ends with the line.
bool ReadScanLine(cStreamReader& in, std::span<uint8_t> line)
{
    constexpr uint8_t kRunFlags = 0xC0;
    while (!line.empty() && !in.Failed()) {
        uint8_t value = in.U8();
        size_t count = 1;
        if (value >= kRunFlags) {
            // A count of zero is taken as one, and a run past the end is cut: 0xC5 with three
            // bytes left fills three.
            count = std::clamp<size_t>(value - kRunFlags, 1, line.size());
            value = in.U8();
        }
        std::ranges::fill(line.first(count), value);
        line = line.subspan(count);
    }
    return !in.Failed();
}

bool ConvertScanLine(const sHeader& header, std::span<const uint8_t> line, std::span<uint32_t> pixels)
{
    const bool isMapped = header.planes == 1;
    // Bytes beyond the picture's width are checked too.
    if (isMapped && std::ranges::max(line) >= header.palette.size())
        return false;
    // With 640 bytes a plane, pixel 5 takes its red, green and blue from bytes 5, 645 and 1285.
    for (size_t x = 0; x < pixels.size(); ++x)
        pixels[x] = isMapped ? header.palette[line[x]]
                             : MakePixel(line[x], line[header.bytesPerLine + x], line[2 * header.bytesPerLine + x]);
    return true;
}

} // namespace

bool cPictPCX::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    cStreamReader in(stream);
    const auto header = ReadHeader(in);
    if (header)
        info = {header->size.width, header->size.height};
    return header.has_value();
}

bool cPictPCX::Decode(cFileIOTarget& stream)
{
    cStreamReader in(stream);
    auto header = ReadHeader(in);
    // Choosing the palette moves the reader to the end of the file, so the seek to the scan lines
    // must follow it.
    if (!header || (header->planes == 1 && !ChoosePalette(in, header->palette)) || !in.Seek(kHeaderSize) ||
        !BeginImage(header->size.width, header->size.height))
        return false;
    std::vector<uint8_t> line(header->planes * header->bytesPerLine);
    for (int64_t y = Height() - 1; y >= 0; --y) {
        if (!ReadScanLine(in, line) || !ConvertScanLine(*header, line, OutputRow(y)))
            return false;
        CommitRow(y);
    }
    return true;
}
