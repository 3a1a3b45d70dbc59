#include "fonts/unicode_ranges.h"

#include <initializer_list>
#include <iterator>

namespace {

enum eRangeBit {
    BasicLatin = 0,
    Latin1Supplement = 1,
    Cyrillic = 9,
    HangulJamo = 28,
    CjkPunctuation = 48,
    Hiragana = 49,
    Katakana = 50,
    HangulCompatibilityJamo = 52,
    HangulSyllables = 56,
    CjkIdeographs = 59,
    CjkStrokes = 61,
    HalfAndFullWidthForms = 68,
};

// By script group.
constexpr std::initializer_list<eRangeBit> kScriptBits[] = {
    {BasicLatin, Latin1Supplement},
    {BasicLatin, Cyrillic},
    {BasicLatin, HangulJamo, HangulCompatibilityJamo, HangulSyllables},
    {BasicLatin, CjkPunctuation, Hiragana, Katakana, CjkIdeographs, HalfAndFullWidthForms},
    {BasicLatin, CjkPunctuation, CjkIdeographs, CjkStrokes},
};

} // namespace

void sUnicodeRanges::Add(int bit)
{
    constexpr int kWordBits = 64;
    if (bit >= 0 && bit < 2 * kWordBits)
        (bit < kWordBits ? low : high) |= uint64_t{1} << (bit % kWordBits);
}

void sUnicodeRanges::AddScript(uint32_t group)
{
    if (group < std::size(kScriptBits))
        for (const int bit : kScriptBits[group])
            Add(bit);
}
