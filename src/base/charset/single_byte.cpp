/*
 * Converts between single-byte code pages and UTF-16 with embedded records that hold a table for
 * each direction. Bytes are decoded by direct index through the shared decoder loop, and units are
 * encoded by binary search. Except in HasSingleByteTable, an unknown code page falls back to ISO
 * 8859-1.
 */
#include "base/charset/single_byte.h"

#include "base/charset/decoder_loop.h"
#include "base/embedded_table.h"

// Written by tools/make_code_page_tables.py.
std::span<const unsigned char> SingleByteResource();

namespace {

constexpr int kCodePageLatin1 = 28591;
constexpr char kSubstitute = 0x3F;

struct sSingleBytePage {
    unsigned short codePage;
    unsigned short units[256];
    // A permutation of the 256 byte values, which serves as the index for the binary search.
    unsigned char bytesByUnit[256]; // sorted by unit, then by byte
};

const sSingleBytePage* FindPage(int codePage)
{
    const auto pages = EmbeddedTable<sSingleBytePage>(SingleByteResource());
    const auto found = std::ranges::find(pages, codePage, &sSingleBytePage::codePage);
    return found == pages.end() ? nullptr : &*found;
}

const sSingleBytePage& PageOrLatin1(int codePage)
{
    const sSingleBytePage* page = FindPage(codePage);
    // The embedded table must contain 28591, because this result is used without a test.
    return page ? *page : *FindPage(kCodePageLatin1);
}

// Searches the bytes by the unit each one stands for. Where several bytes share a unit, the lowest
// wins. 0 means that there is none.
unsigned char ByteOf(const sSingleBytePage& page, unsigned short unit)
{
    const auto unitOf = [&](unsigned char byte) { return page.units[byte]; };
    const auto found = std::ranges::lower_bound(page.bytesByUnit, unit, {}, unitOf);
    return found != std::end(page.bytesByUnit) && unitOf(*found) == unit ? *found : 0;
}

} // namespace

bool HasSingleByteTable(int codePage)
{
    return FindPage(codePage) != nullptr;
}

const unsigned short* SingleByteTable(int codePage)
{
    return PageOrLatin1(codePage).units;
}

unsigned short SingleByteCharToWide(unsigned char byte, int codePage)
{
    return SingleByteTable(codePage)[byte];
}

unsigned char WideCharToSingleByte(unsigned short unit, int codePage)
{
    return ByteOf(PageOrLatin1(codePage), unit);
}

int64_t SingleByteToWide(unsigned short* destination, int64_t capacity, const char* source, int64_t length,
                         int codePage)
{
    const auto decode = [units = SingleByteTable(codePage)](cByteReader& in) { return units[in.U8()]; };
    return DecodeWith(decode, source, length, destination, capacity);
}

int64_t WideToSingleByte(const unsigned short* source, int64_t length, char* destination, int64_t capacity,
                         int codePage)
{
    if (!source || !destination)
        return 0;
    const sSingleBytePage& page = PageOrLatin1(codePage);
    // With a length of -1 the capacity alone bounds the loop, and the source's zero ends it.
    const int64_t limit = length == -1 ? capacity : std::min(length, capacity);
    int64_t written = 0;
    for (; written < limit && source[written]; ++written) {
        const unsigned char byte = ByteOf(page, source[written]);
        destination[written] = byte ? static_cast<char>(byte) : kSubstitute;
    }
    // True just when a zero in the source stopped the loop. "AB" with length -1 gets its
    // terminator at capacity 3, but not at capacity 2.
    if (written < limit)
        destination[written] = 0;
    return written;
}
