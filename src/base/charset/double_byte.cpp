/*
 * Decodes double-byte text with two embedded tables: one record for each code page, and a list of
 * trail tables that the records index. Converting and counting run the same decoder through the
 * shared loop, so both stop at the same byte.
 */
#include "base/charset/double_byte.h"

#include "base/charset/decoder_loop.h"
#include "base/embedded_table.h"

// Written by tools/make_code_page_tables.py.
std::span<const unsigned char> DoubleBytePagesResource();
std::span<const unsigned char> DoubleByteTrailsResource();

namespace {

constexpr int kFirstTrailByte = 0x40;
// Marks a byte that is a character by itself.
constexpr unsigned short kNoTrailTable = 0xFFFF;

using TrailTable = unsigned short[256 - kFirstTrailByte];

struct sDoubleBytePage {
    unsigned short codePage;
    unsigned short singleUnits[256];
    unsigned short trailTableOfLead[256];
};

class cDoubleByteDecoder
{
public:
    explicit cDoubleByteDecoder(int codePage)
    {
        for (const sDoubleBytePage& page : EmbeddedTable<sDoubleBytePage>(DoubleBytePagesResource()))
            if (page.codePage == codePage)
                m_page = &page;
    }

    int operator()(cByteReader& in) const
    {
        // An unknown code page ends the text before its first character, so both functions give 0.
        if (!m_page)
            return kUndecodable;
        const uint8_t lead = in.U8();
        const unsigned short table = m_page->trailTableOfLead[lead];
        if (table == kNoTrailTable)
            return m_page->singleUnits[lead];
        const uint8_t trail = in.U8();
        // A zero after a lead byte still ends the text, and the lead byte is dropped.
        if (trail == 0)
            return 0;
        // Trail tables start at 0x40, so lower trail bytes have no entry. Both bytes are used up
        // by then.
        return trail < kFirstTrailByte ? '?' : m_trailTables[table][trail - kFirstTrailByte];
    }

private:
    const sDoubleBytePage* m_page = nullptr;
    std::span<const TrailTable> m_trailTables = EmbeddedTable<TrailTable>(DoubleByteTrailsResource());
};

} // namespace

int64_t DoubleByteToWide(unsigned short* destination, int64_t capacity, const char* source, int64_t length,
                         int codePage)
{
    return DecodeWith(cDoubleByteDecoder(codePage), source, length, destination, capacity);
}

int64_t CountDoubleByteUnits(const char* source, int64_t length, int codePage)
{
    return CountWith(cDoubleByteDecoder(codePage), source, length);
}
