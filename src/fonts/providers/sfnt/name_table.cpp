/*
 * Finds names in the 'name' table and turns them into text. ReadRecords lists the table's records
 * with the places of their strings in the file, a selection rule picks one of them for a name, and
 * ReadNameString fetches and converts its string. ReadNames serves a face that is being loaded and
 * accepts a missing name, while ReadProbeFamilyName needs a family name to succeed.
 */
#include "fonts/providers/sfnt/name_table.h"

#include "fonts/providers/sfnt/platforms.h"

namespace {

constexpr int kHeaderSize = 6;
constexpr int kRecordSize = 12;
constexpr uint16_t kLatestFormat = 1;

constexpr uint16_t kFamilyName = 1;
constexpr uint16_t kFullName = 4;
constexpr uint16_t kPostScriptName = 6;

struct sNameRecord {
    uint16_t platform;
    uint16_t encoding;
    uint16_t language;
    uint16_t nameId;
    uint16_t length;
    // In the file.
    uint64_t offset;
};

// None for a broken table.
std::vector<sNameRecord> ReadRecords(cFontFile& file, const sSfntTable& table)
{
    cFontBytes header = table.ReadStart(file, kHeaderSize);
    const uint16_t format = header.U16();
    const uint16_t count = header.U16();
    const uint64_t storage = table.offset + header.U16();
    if (format > kLatestFormat)
        return {};

    cFontBytes in = file.Read(table.offset + kHeaderSize, count * kRecordSize);
    std::vector<sNameRecord> records(in.Size() / kRecordSize);
    // The reads run from left to right within the braces. String offsets count from the storage
    // area, whose start is itself an offset into the table.
    for (sNameRecord& record : records)
        record = {in.U16(), in.U16(), in.U16(), in.U16(), in.U16(), storage + in.U16()};
    return records;
}

// On false `text` is left as it was. That happens for an empty or unreadable string, and for a
// platform or encoding that has no conversion here.
bool ReadNameString(cFontFile& file, const sNameRecord& record, _guardchar<char>& text)
{
    cFontBytes in = file.Read(record.offset, record.length);
    if (in.Size() == 0)
        return false;
    if (record.platform == kPlatformMacintosh || record.platform == kPlatformIso) {
        text = in.Text(in.Size());
        return true;
    }
    if (record.platform != kPlatformUnicode &&
        (record.platform != kPlatformWindows || record.encoding > kWindowsUnicodeBmp))
        return false;
    // An odd last byte is dropped: a length of 7 gives 3 units.
    _typebuf<unsigned short> units(record.length / 2);
    std::ranges::generate(units, [&] { return in.U16(); });
    text.AssignUtf8FromWide(units.data, units.count);
    return true;
}

// Takes the last Windows Unicode record, else the first record. True also when there is none.
bool ReadPreferredName(cFontFile& file, const std::vector<sNameRecord>& records, uint16_t nameId,
                       _guardchar<char>& text)
{
    const sNameRecord* chosen = nullptr;
    // The language is not looked at: of Windows Unicode records in several languages the last one
    // is taken.
    for (const sNameRecord& record : records)
        if (record.nameId == nameId &&
            (!chosen || (record.platform == kPlatformWindows && record.encoding == kWindowsUnicodeBmp)))
            chosen = &record;
    return !chosen || ReadNameString(file, *chosen, text);
}

} // namespace

bool ReadNames(cFontFile& file, const sSfntTable& table, sFaceNames& names)
{
    const auto records = ReadRecords(file, table);
    if (records.empty() || !ReadPreferredName(file, records, kFamilyName, names.family))
        return false;
    // The results of these two are dropped, so an unreadable full or PostScript name does not fail
    // the load as an unreadable family name does.
    ReadPreferredName(file, records, kFullName, names.full);
    ReadPreferredName(file, records, kPostScriptName, names.postScript);
    if (names.family.IsEmpty())
        names.family = names.postScript;
    return true;
}

bool ReadProbeFamilyName(cFontFile& file, const sSfntTable& table, _guardchar<char>& name)
{
    auto records = ReadRecords(file, table);
    std::erase_if(records, [](const sNameRecord& record) { return record.nameId != kFamilyName; });
    // The Macintosh platform is tried before the Unicode one, and the first family record of a
    // platform counts. Failing both, the last family record is taken, such as a Windows one.
    for (const uint16_t platform : {kPlatformMacintosh, kPlatformUnicode})
        if (const auto found = std::ranges::find(records, platform, &sNameRecord::platform); found != records.end())
            return ReadNameString(file, *found, name);
    return !records.empty() && ReadNameString(file, records.back(), name);
}
