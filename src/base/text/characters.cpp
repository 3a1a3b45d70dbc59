#include "base/text/characters.h"

#include "base/embedded_table.h"

// Written by tools/make_unicode_tables.py.
std::span<const unsigned char> UpperCaseResource();
std::span<const unsigned char> LowerCaseResource();

namespace {

constexpr unsigned short kFirstNonAscii = 0x80;

// Block 0 names, for each high byte, the block that holds what to add to the unit for each low byte.
unsigned short MapCase(std::span<const unsigned char> resource, unsigned short unit)
{
    const auto blocks = EmbeddedTable<unsigned short[256]>(resource);
    return static_cast<unsigned short>(unit + blocks[blocks[0][unit >> 8]][unit & 0xFF]);
}

} // namespace

unsigned short ToUpperWide(unsigned short unit)
{
    return unit < kFirstNonAscii ? ToUpperChar(static_cast<char>(unit)) : MapCase(UpperCaseResource(), unit);
}

unsigned short ToLowerWide(unsigned short unit)
{
    return unit < kFirstNonAscii ? ToLowerChar(static_cast<char>(unit)) : MapCase(LowerCaseResource(), unit);
}
