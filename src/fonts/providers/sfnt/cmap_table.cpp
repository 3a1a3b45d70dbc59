/*
 * Fills a cCharacterMap with the glyph numbers that a font gives to character codes. ReadCmap
 * lists the encoding records, picks those of the wanted platform and sends their subtables to
 * ReadCmapSubtable, which hands them to a reader by format. The readers write straight into the
 * shared map, so the order of the records decides which entry for a code stays. False from a
 * reader ends the walk and makes ReadCmap fail, though entries set by then stay in the map.
 */
#include "fonts/providers/sfnt/cmap_table.h"

#include "base/ordtree.h"
#include "fonts/providers/sfnt/platforms.h"

namespace {

constexpr int kHeaderSize = 4;
constexpr int kRecordSize = 8;
constexpr int kWord = sizeof(uint16_t);
// Every subtable that is read begins with its format, length and language.
constexpr int kSubtableHeaderSize = 3 * kWord;

constexpr uint16_t kByteFormat = 0;
constexpr uint16_t kSegmentFormat = 4;
constexpr uint16_t kTrimmedFormat = 6;

struct sEncodingRecord {
    uint16_t platform;
    uint16_t encoding;
    uint32_t offset;
};

struct sSegment {
    uint16_t start;
    uint16_t end;
    uint16_t delta;
    uint16_t rangeOffset;
};

bool ReadByteSubtable(cFontFile& file, uint64_t offset, cCharacterMap& map)
{
    cFontBytes glyphs = file.Read(offset + kSubtableHeaderSize, UINT8_MAX + 1);
    // Glyph 0 is not written here, so a code that an earlier subtable mapped keeps its glyph; the
    // other two formats do pass 0 on to the map.
    for (uint16_t code = 0; !glyphs.AtEnd(); ++code)
        if (const uint8_t glyph = glyphs.U8())
            map.Set(code, glyph);
    return glyphs.Ok();
}

// `words` runs from the first segment's range offset to the end of the subtable.
bool MapSegment(const sSegment& segment, int index, int segmentCount, const cByteReader& words, cCharacterMap& map)
{
    if (segment.rangeOffset / kWord == 0) {
        for (uint32_t code = segment.start; code <= segment.end; ++code)
            map.Set(code, code + segment.delta);
        return true;
    }
    // A range offset counts bytes from its own place in the array, so adding the index makes it a
    // word count from the start of `words`. Segment 2 of 4 with a range offset of 8 gives 8 / 2 +
    // 2 = word 6: the range offsets take words 0 to 3, so this is the third word after them.
    const uint16_t firstWord = segment.rangeOffset / kWord + index;
    cByteReader glyphs = words.From(firstWord * kWord);
    // A start among the range offsets would take those for glyph numbers. The word for the first
    // code must exist; later codes whose words lie past the end are left unmapped by the loop.
    if (firstWord < segmentCount || !glyphs.Has(kWord))
        return false;
    for (uint32_t code = segment.start; code <= segment.end && glyphs.Has(kWord); ++code) {
        const uint16_t glyph = glyphs.U16();
        // Glyph 0 stands for a missing glyph, so the delta is not added to it.
        map.Set(code, glyph == 0 ? 0 : glyph + segment.delta);
    }
    return true;
}

bool ReadSegmentSubtable(cFontFile& file, uint64_t offset, cCharacterMap& map)
{
    cFontBytes in = file.Read(offset, file.Read(offset + kWord, kWord).U16());
    in.Skip(kSubtableHeaderSize);
    const int count = in.U16() / 2;
    in.Skip(3 * kWord); // hints for a binary search
    // The arrays lie one after another and must be taken in this order, with one padding word
    // after the end codes.
    cByteReader ends = in.Take(count * kWord);
    in.Skip(kWord);
    cByteReader starts = in.Take(count * kWord);
    cByteReader deltas = in.Take(count * kWord);
    // Made before the range offsets are read from `in`, so that it stays anchored at the first of
    // them.
    const cByteReader words(in.Rest(), in.Order());
    if (count == 0 || !in.Has(count * kWord))
        return false;

    for (int index = 0; index < count; ++index) {
        // Start and end are compared first, since the cost is their difference: codes 0x20 to 0x7E
        // spend 94 * 2 = 188 of the file's budget.
        const sSegment segment{starts.U16(), ends.U16(), deltas.U16(), in.U16()};
        // Segments may overlap, and so ask for far more work than there are codes.
        if (segment.start > segment.end || !file.Spend((segment.end - segment.start) * kWord) ||
            !MapSegment(segment, index, count, words, map))
            return false;
    }
    return true;
}

bool ReadTrimmedSubtable(cFontFile& file, uint64_t offset, cCharacterMap& map)
{
    cFontBytes range = file.Read(offset + kSubtableHeaderSize, 2 * kWord);
    const uint32_t firstCode = range.U16();
    const uint32_t count = range.U16();
    if (count == 0 || firstCode + count >= cCharacterMap::kCodeCount)
        return range.Ok();
    // The glyph numbers follow the 6 bytes of the subtable header and the 4 of the range, at
    // offset + 10.
    cFontBytes glyphs = file.Read(offset + kSubtableHeaderSize + range.Size(), count * kWord);
    for (uint32_t code = firstCode; !glyphs.AtEnd(); ++code)
        map.Set(code, glyphs.U16());
    return glyphs.Ok();
}

bool ReadCmapSubtable(cFontFile& file, uint64_t offset, cCharacterMap& map)
{
    cFontBytes format = file.Read(offset, kWord);
    if (format.Failed())
        return false;
    switch (format.U16()) {
    case kByteFormat:
        return ReadByteSubtable(file, offset, map);
    case kSegmentFormat:
        return ReadSegmentSubtable(file, offset, map);
    case kTrimmedFormat:
        return ReadTrimmedSubtable(file, offset, map);
    default:
        // A format that is not handled counts as success, so that the walk goes on to the next
        // record.
        return true;
    }
}

// None for a broken table.
std::vector<sEncodingRecord> ReadRecords(cFontFile& file, const sSfntTable& table)
{
    cFontBytes header = table.ReadStart(file, kHeaderSize);
    if (header.U16() != 0)
        return {};
    cFontBytes in = table.ReadStart(file, kHeaderSize + header.U16() * kRecordSize);
    in.Skip(kHeaderSize);
    std::vector<sEncodingRecord> records(in.Remaining() / kRecordSize);
    // The braces fix the order of the reads from left to right, which the arguments of a function
    // call would not.
    for (sEncodingRecord& record : records)
        record = {in.U16(), in.U16(), in.U32()};
    return records;
}

bool IsWindows(const sEncodingRecord& record)
{
    return record.platform == kPlatformWindows &&
           (record.encoding == kWindowsSymbol || record.encoding == kWindowsUnicodeBmp ||
            record.encoding == kWindowsUnicodeFull);
}

bool IsMacintosh(const sEncodingRecord& record)
{
    return record.platform == kPlatformMacintosh;
}

} // namespace

bool ReadCmap(cFontFile& file, const sSfntTable& table, cCharacterMap& map)
{
    const auto records = ReadRecords(file, table);
    // A subtable that several records share is read once, in the place of the last.
    const auto readSubtables = [&](bool (*isWanted)(const sEncodingRecord&)) {
        _ordtree<uint32_t, const sEncodingRecord*> lastRecordOf;
        for (const sEncodingRecord& record : records)
            if (isWanted(record))
                lastRecordOf[record.offset] = &record;
        // With records at offsets 20, 40 and 20 the first is passed over, then 40 and 20 are read,
        // so the entries of the subtable at 20 win.
        return std::ranges::all_of(records, [&](const sEncodingRecord& record) {
            return !isWanted(record) || lastRecordOf[record.offset] != &record ||
                   ReadCmapSubtable(file, table.offset + record.offset, map);
        });
    };
    return !records.empty() && readSubtables(IsWindows) && (!map.IsEmpty() || readSubtables(IsMacintosh));
}
