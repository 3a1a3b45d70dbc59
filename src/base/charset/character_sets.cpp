#include "base/charset/character_sets.h"

#include "base/embedded_table.h"

// Written by tools/make_code_page_tables.py.
std::span<const unsigned char> CharacterSetsResource();

namespace {

constexpr unsigned kFirstByte = 0x21;
constexpr unsigned kGridSize = 94;
constexpr unsigned short kEmptyCell = 0xFFFD;

// The table starts with one line for each set, in this order, which names the lines that hold the set's rows.
enum eCharacterSet { kJis0208, kJis0212, kGb2312, kKsX1001, kCns1, kCns2 };

bool LookUp(eCharacterSet set, unsigned short& unit, const unsigned char* bytes, int64_t available)
{
    if (!bytes || available < 2)
        return false;
    const unsigned row = bytes[0] - kFirstByte, cell = bytes[1] - kFirstByte;
    if (row >= kGridSize || cell >= kGridSize)
        return false;
    const auto lines = EmbeddedTable<unsigned short[kGridSize]>(CharacterSetsResource());
    const unsigned short found = lines[lines[set][row]][cell];
    if (found == kEmptyCell)
        return false;
    unit = found;
    return true;
}

} // namespace

bool Jis0208ToWide(unsigned short& unit, const unsigned char* bytes, int64_t available)
{
    return LookUp(kJis0208, unit, bytes, available);
}

bool Jis0212ToWide(unsigned short& unit, const unsigned char* bytes, int64_t available)
{
    return LookUp(kJis0212, unit, bytes, available);
}

bool Gb2312ToWide(unsigned short& unit, const unsigned char* bytes, int64_t available)
{
    return LookUp(kGb2312, unit, bytes, available);
}

bool KsX1001ToWide(unsigned short& unit, const unsigned char* bytes)
{
    return LookUp(kKsX1001, unit, bytes, 2);
}

bool Cns1ToWide(unsigned short& unit, const unsigned char* bytes, int64_t available)
{
    return LookUp(kCns1, unit, bytes, available);
}

bool Cns2ToWide(unsigned short& unit, const unsigned char* bytes, int64_t available)
{
    return LookUp(kCns2, unit, bytes, available);
}
