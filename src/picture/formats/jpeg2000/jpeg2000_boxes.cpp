/*
 * Walks the boxes of a JP2 file from its signature to the codestream box to find how many palette
 * columns count. ReadBoxesUpToCodestream takes one header after another from ReadBoxHeader, passes
 * the header box to ReadHeaderBox, which walks the boxes inside it, and others to ReadColourBox.
 * Their findings gather in one sColourBoxesSeen, so palette and mapping may come in either order.
 * After each box ahead of the codestream the walk seeks to the box's end, however much of its
 * content was read.
 */
#include "picture/formats/jpeg2000/jpeg2000_boxes.h"

namespace {

constexpr uint32_t kSignatureBoxLength = 12;
constexpr uint32_t kSignatureBox = 0x6A502020;  // "jP  "
constexpr uint32_t kHeaderBox = 0x6A703268;     // "jp2h"
constexpr uint32_t kPaletteBox = 0x70636C72;    // "pclr"
constexpr uint32_t kMappingBox = 0x636D6170;    // "cmap"
constexpr uint32_t kCodestreamBox = 0x6A703263; // "jp2c"
constexpr uint32_t kExtendedLength = 1;

struct sBox {
    uint32_t type = 0;
    uint64_t start = 0, headerSize = 0, length = 0;

    // Only the codestream box may have no length, and run to the end of the file.
    bool HasLength() const { return length >= headerSize; }
    // Means something only when HasLength holds.
    uint64_t End() const { return start + length; }
};

// Leaves the reader at the box's content.
std::optional<sBox> ReadBoxHeader(cStreamReader& in)
{
    sBox box;
    box.start = in.Position();
    box.length = in.U32BE();
    box.type = in.U32BE();
    // The real length then follows in 64 bits, which makes the header 16 bytes long instead of 8.
    // Lengths that need the upper 32 bits are refused.
    if (box.length == kExtendedLength) {
        if (in.U32BE() != 0)
            return std::nullopt;
        box.length = in.U32BE();
    }
    box.headerSize = in.Position() - box.start;
    return in.Failed() ? std::nullopt : std::optional(box);
}

// A palette starts with the number of its entries and of its columns.
bool ReadPaletteColumns(cStreamReader& in, uint32_t& columns)
{
    in.Skip(2);
    const uint8_t count = in.U8();
    columns = std::max<uint32_t>(columns, count);
    return !in.Failed();
}

struct sColourBoxesSeen {
    uint32_t paletteColumns = 0;
    bool mapping = false;
};

bool ReadColourBox(cStreamReader& in, const sBox& box, sColourBoxesSeen& seen)
{
    if (box.type == kPaletteBox)
        return ReadPaletteColumns(in, seen.paletteColumns);
    seen.mapping = seen.mapping || box.type == kMappingBox;
    return true;
}

bool ReadHeaderBox(cStreamReader& in, const sBox& header, sColourBoxesSeen& seen)
{
    while (in.Position() < header.End()) {
        const auto box = ReadBoxHeader(in);
        // A length below the header's own size would send the seek back into this box, and the
        // loop might never end. A box may not reach past the header box around it either.
        if (!box || !box->HasLength() || box->End() > header.End())
            return false;
        if (!ReadColourBox(in, *box, seen) || !in.Seek(box->End()))
            return false;
    }
    return true;
}

} // namespace

std::optional<sJp2ColourBoxes> ReadBoxesUpToCodestream(cStreamReader& in)
{
    // The signature box's content is skipped without being compared.
    if (in.U32BE() != kSignatureBoxLength || in.U32BE() != kSignatureBox || !in.Seek(kSignatureBoxLength))
        return std::nullopt;
    sColourBoxesSeen seen;
    for (;;) {
        const auto box = ReadBoxHeader(in);
        if (!box)
            return std::nullopt;
        // Tested before HasLength, because this box may go without a length. Three palette columns
        // give 3 with a mapping and 0 without.
        if (box->type == kCodestreamBox)
            return sJp2ColourBoxes{seen.mapping ? seen.paletteColumns : 0};
        if (!box->HasLength())
            return std::nullopt;
        const bool read = box->type == kHeaderBox ? ReadHeaderBox(in, *box, seen) : ReadColourBox(in, *box, seen);
        if (!read || !in.Seek(box->End()))
            return std::nullopt;
    }
}
