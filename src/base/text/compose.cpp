#include "base/text/compose.h"

#include "base/byte_order.h"
#include "base/charset/utf8.h"
#include "base/embedded_table.h"
#include "base/guardchar.h"
#include "base/text/text_span.h"

#include <vector>

// Written by tools/make_unicode_tables.py.
std::span<const unsigned char> CompositionsResource();

namespace {

// The table is sorted by the pair.
struct sComposition {
    unsigned short first, second, composed;
};

constexpr unsigned short kFirstCombiningMark = 0x0300;

struct sJamoRange {
    int first, count;

    bool Holds(int unit) const { return unit >= first && unit < first + count; }
};

constexpr sJamoRange kLeadingConsonants{0x1100, 19};
constexpr sJamoRange kVowels{0x1161, 21};
constexpr sJamoRange kTrailingConsonants{0x11A8, 27};
constexpr int kFirstSyllable = 0xAC00;

enum class eHangul { Join, LeaveApart };

struct sComposed {
    int unit;
    int unitsTaken;
};

unsigned short FindComposition(unsigned short first, unsigned short second)
{
    if (second < kFirstCombiningMark)
        return 0;
    const auto table = EmbeddedTable<sComposition>(CompositionsResource());
    const auto pairOf = [](const sComposition& record) { return std::pair(record.first, record.second); };
    const auto found = std::ranges::lower_bound(table, std::pair(first, second), {}, pairOf);
    return found != table.end() && pairOf(*found) == std::pair(first, second) ? found->composed : 0;
}

sComposed ComposeSyllable(int leading, int vowel, int next)
{
    const int pairIndex = (leading - kLeadingConsonants.first) * kVowels.count + (vowel - kVowels.first);
    const int syllable = kFirstSyllable + pairIndex * (kTrailingConsonants.count + 1);
    if (kTrailingConsonants.Holds(next))
        return {syllable + 1 + (next - kTrailingConsonants.first), 3};
    return {syllable, 2};
}

sComposed ComposeNext(std::span<const unsigned short> text, bool swapBytes, eHangul hangul)
{
    const auto unitAt = [&](size_t i) -> unsigned short {
        if (i >= text.size())
            return 0;
        return swapBytes ? SwapBytes(text[i]) : text[i];
    };
    const unsigned short first = unitAt(0) < ' ' ? '.' : unitAt(0);
    const unsigned short second = unitAt(1);
    if (const unsigned short composed = FindComposition(first, second))
        return {composed, 2};
    if (hangul == eHangul::Join && kLeadingConsonants.Holds(first) && kVowels.Holds(second))
        return ComposeSyllable(first, second, unitAt(2));
    return {first, 1};
}

int64_t Compose(std::span<const unsigned short> text, unsigned short* destination, int64_t capacity, bool swapBytes,
                eHangul hangul)
{
    int64_t written = 0;
    while (!text.empty() && written < capacity) {
        const sComposed next = ComposeNext(text, swapBytes, hangul);
        destination[written++] = static_cast<unsigned short>(next.unit);
        text = text.subspan(next.unitsTaken);
    }
    return written;
}

} // namespace

int64_t ComposeWide(const unsigned short* source, int64_t length, unsigned short* destination, int64_t capacity,
                    bool swapBytes)
{
    if (!destination || length < 0)
        return 0;
    return Compose(TextSpan(source, length), destination, capacity, swapBytes, eHangul::Join);
}

void ComposeWideToUtf8(const unsigned short* source, int64_t length, _guardchar<char>& destination, bool swapBytes)
{
    destination.Clear();
    const auto text = TextSpan(source, length);
    if (text.empty())
        return;
    std::vector<unsigned short> units(text.size());
    const int64_t count = Compose(text, units.data(), std::ssize(units), swapBytes, eHangul::LeaveApart);
    destination.AssignUtf8FromWide(units.data(), count);
}

void ComposeUtf8(const char* text, int64_t length, _guardchar<char>& destination)
{
    std::vector<unsigned short> units(static_cast<size_t>(CountUtf8Units(text, length)));
    if (units.empty())
        return;
    DecodeUtf8(units.data(), std::ssize(units), text, length);
    const int64_t count = Compose(units, units.data(), std::ssize(units), false, eHangul::Join);
    destination.AssignUtf8FromWide(units.data(), count);
}

unsigned short ComposePair(const unsigned short* pair)
{
    return pair && pair[0] ? FindComposition(pair[0], pair[1]) : 0;
}
