/*
 * Reads the table directory of an sfnt face and, for a collection, the list of places where such
 * directories lie. A caller takes an offset from ReadFaceOffsets and gives it to
 * sSfntDirectory::Read, which tells the kind of outlines from the version and lists the tables for
 * others to read.
 */
#include "fonts/providers/sfnt/directory.h"

namespace {

constexpr int kHeaderSize = 12;
constexpr int kTableRecordSize = 16;
constexpr uint32_t kVersion1 = 0x00010000;
constexpr uint32_t kVersion2 = 0x00020000;

} // namespace

bool sSfntDirectory::Read(cFontFile& file, uint64_t offset)
{
    cFontBytes header = file.Read(offset, kHeaderSize);
    const uint32_t version = header.U32();
    if (version == SfntTag("OTTO"))
        outlineKind = eOutlineKind::Cff;
    else if (version == kVersion1 || version == SfntTag("true") || version == SfntTag("typ1"))
        outlineKind = eOutlineKind::TrueType;
    else
        return false;

    cFontBytes records = file.Read(offset + kHeaderSize, header.U16() * kTableRecordSize);
    tables.resize(records.Size() / kTableRecordSize);
    for (sSfntTable& table : tables) {
        table.tag = records.U32();
        records.Skip(sizeof(uint32_t)); // the checksum
        // Counts from the start of the file, not of this directory, so faces of a collection can
        // share a table.
        table.offset = records.U32();
        table.length = records.U32();
    }
    return !tables.empty();
}

bool sSfntDirectory::Has(uint32_t tag) const
{
    return std::ranges::find(tables, tag, &sSfntTable::tag) != tables.end();
}

std::vector<uint32_t> ReadFaceOffsets(cFontFile& file)
{
    cFontBytes header = file.Read(0, kHeaderSize);
    if (header.U32() != SfntTag("ttcf"))
        return {0};
    if (const uint32_t version = header.U32(); version != kVersion1 && version != kVersion2)
        return {};

    // Widened before the product: a count of 0x40000001 would wrap to 4 bytes in 32 bits.
    cFontBytes list = file.Read(kHeaderSize, uint64_t{header.U32()} * sizeof(uint32_t));
    std::vector<uint32_t> offsets(list.Size() / sizeof(uint32_t));
    std::ranges::generate(offsets, [&] { return list.U32(); });
    return offsets;
}
