/*
 * Copies what is used of the 'OS/2' table into sOs2Table, reading at fixed offsets from a
 * zero-filled buffer, so that shorter layouts of the table need no case of their own.
 */
#include "fonts/providers/sfnt/os2_table.h"

#include <array>

namespace {

constexpr uint32_t kBytesRead = 100;

constexpr int kAverageWidthAt = 2;
constexpr int kUnicodeRangesAt = 42;
constexpr int kSelectionAt = 62;
constexpr int kFirstCharIndexAt = 64;
constexpr int kTypoAscenderAt = 68;
constexpr int kTypoDescenderAt = 70;

constexpr uint16_t kSelectionItalic = 0x01;
constexpr uint16_t kSelectionBold = 0x20;

} // namespace

bool sOs2Table::Read(cFontFile& file, const sSfntTable& table)
{
    // The request is cut to the table's length because ReadStart fails when asked for more.
    const cFontBytes present = table.ReadStart(file, std::min(table.length, kBytesRead));
    std::array<unsigned char, kBytesRead> padded{};
    std::ranges::copy(present.All(), padded.begin());
    const cByteReader in(padded, std::endian::big);

    averageWidth = in.From(kAverageWidthAt).U16();
    cByteReader rangeWords = in.From(kUnicodeRangesAt);
    // Words 0x00000001 and 0x00000002 are read as 0x0000000100000002; turned by 32 bits that is
    // 0x0000000200000001, so bit 0 of the first word becomes bit 0 of the half.
    for (uint64_t* half : {&ranges.low, &ranges.high})
        *half = std::rotl(rangeWords.U64(), 32); // the word of the lower bits comes first
    const uint16_t selection = in.From(kSelectionAt).U16();
    italic = selection & kSelectionItalic;
    bold = selection & kSelectionBold;
    firstCharIndex = in.From(kFirstCharIndexAt).U16();
    typoAscender = in.From(kTypoAscenderAt).I16();
    typoDescender = in.From(kTypoDescenderAt).I16();
    return present.Ok();
}
