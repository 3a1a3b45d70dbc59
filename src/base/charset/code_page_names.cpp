/*
 * Turns a character-set name into a code page by trying a table of lower-case prefixes in order,
 * and a code page into a label by searching a second table. Narrow and wide names go through one
 * template and differ just in the comparison function handed to it. Digits after the prefix either
 * complete the code page or must confirm it, as the matching rule says.
 */
#include "base/charset/code_page_names.h"

#include "base/charset/code_page.h"
#include "base/text/characters.h"
#include "base/text/text_span.h"

#include <string_view>

namespace {

// Differs from 0, which is a real answer, for example for "us-ascii".
constexpr int kUnknown = -1;

// What the number after a name's prefix means.
enum class eNumber { None, AddedToCodePage, MustBe2312 };

// The code page is the answer itself, or the base to which the number in the name is added.
struct sNameRule {
    std::string_view prefix;
    int codePage;
    eNumber number = eNumber::None;
};

// The first rule that matches decides.
constexpr sNameRule kNameRules[] = {
    {"big5", kCodePageBig5},
    {"cp", 0, eNumber::AddedToCodePage},
    {"c", 0},
    {"euc-jp", kCodePageEucJp},
    {"euc-kr", kCodePageEucKr},
    {"euc-cn", kCodePageEucCn},
    {"gbk", kCodePageEucCn},
    {"gb", kCodePageEucCn, eNumber::MustBe2312},
    {"iso-8859-", 28590, eNumber::AddedToCodePage},
    {"iso-2022-jp", kCodePageIso2022Jp},
    {"ks_c_5601", kCodePageUnifiedHangul},
    {"koi8-r", 20866},
    {"koi8-u", 21866},
    {"shift_jis", kCodePageShiftJis},
    {"utf-8", kCodePageUtf8},
    {"us-ascii", 0},
    {"windows-", 0, eNumber::AddedToCodePage},
    {"x-sjis", kCodePageShiftJis},
};

constexpr struct {
    int codePage;
    const char* name;
} kDisplayNames[] = {
    {65001, "UTF-8 Unicode"},
    {1250, "ANSI - Central European / CP-1250"},
    {1251, "ANSI - Cyrillic / CP-1251"},
    {1252, "ANSI - Latin I / CP-1252"},
    {1254, "ANSI - Turkish / CP-1254"},
    {1255, "ANSI - Hebrew / CP-1255"},
    {1256, "ANSI - Arabic / CP-1256"},
    {850, "OEM - Multilingual Latin I / cp850"},
    {858, "OEM - Multilingual Latin I / cp858"},
    {852, "OEM - Latin II / cp852"},
    {855, "OEM - Cyrillic / cp855"},
    {866, "OEM - Russian / cp866"},
    {437, "OEM - United States"},
    {862, "OEM - Hebrew / cp862"},
    {737, "OEM - Greek / 437G"},
    {857, "OEM - Turkish / cp857"},
    {20866, "Russian - KOI8-R"},
    {21866, "Ukrainian - KOI8-U"},
    {28591, "ISO 8859-1 Latin I"},
    {28592, "ISO 8859-2 Central Europe"},
    {28593, "ISO 8859-3 Latin 3"},
    {28595, "ISO 8859-5 Cyrillic"},
    {28596, "ISO 8859-6 Arabic"},
    {28597, "ISO 8859-7 Greek"},
    {28598, "ISO 8859-8 Hebrew"},
    {28599, "ISO 8859-9 Latin 5"},
    {28605, "ISO 8859-15 Latin 9"},
    {10007, "MAC - Cyrillic"},
    {10029, "MAC - Latin II"},
    {37, "IBM EBCDIC - U.S./Canada (037)"},
    {500, "IBM EBCDIC - International (500)"},
    {870, "Multilingual/ROECE (Latin-2) (870)"},
    {932, "ANSI/OEM - Japanese, Shift-JIS"},
    {936, "ANSI/OEM - Simplified Chinese (PRC, Singapore) "},
    {949, "ANSI/OEM - Korean (Unified Hangeul Code) "},
    {950, "ANSI/OEM - Traditional Chinese (Taiwan; Hong Kong SAR, PRC)  "},
    {50221, "ISO 2022 - Japanese"},
    {50227, "ISO 2022 - Chinese"},
    {51932, "EUC - Japanese"},
    {51936, "EUC - Chinese"},
    {51949, "EUC - Korean"},
};

// Stops growing above every code page, so that no number wraps round to one.
template <typename Char>
int LeadingNumber(std::span<const Char> text)
{
    constexpr int kTooLarge = 100000;
    // Stays 0 when no digit follows the prefix. The product is formed before the cap applies, but
    // is at most 1000009 and fits an int.
    int number = 0;
    for (size_t i = 0; i < text.size() && IsDecimalDigit(text[i]); ++i)
        number = std::min(number * 10 + (text[i] - '0'), kTooLarge);
    return number;
}

// "iso-8859-2" gives 28590 + 2 = 28592, and a sum that isn't a single-byte code page gives -1.
// "gb2312" passes its check, while "gb18030" gives -1.
int ApplyRule(const sNameRule& rule, int number)
{
    if (rule.number == eNumber::AddedToCodePage)
        return IsSingleByteCodePage(rule.codePage + number) ? rule.codePage + number : kUnknown;
    return rule.number == eNumber::None || number == 2312 ? rule.codePage : kUnknown;
}

// A matching rule ends the search even when its number is refused, so a longer prefix must stand
// before a shorter one that begins it: "cp" before "c", "gbk" before "gb".
template <typename Char>
int LookUp(std::span<const Char> name, bool (*hasPrefix)(const Char*, const char*, int64_t))
{
    for (const sNameRule& rule : kNameRules) {
        // A rule with a number needs at least one more character. A bare "cp" is therefore passed
        // over and matches "c", which gives 0. The length test also comes before the comparison,
        // which isn't told how long the name is.
        const size_t shortest = rule.prefix.size() + (rule.number != eNumber::None);
        if (name.size() >= shortest && hasPrefix(name.data(), rule.prefix.data(), std::ssize(rule.prefix)))
            return ApplyRule(rule, LeadingNumber(name.subspan(rule.prefix.size())));
    }
    return kUnknown;
}

} // namespace

int CodePageFromName(const char* name, int64_t length)
{
    return LookUp(TextSpan(name, length), PrefixEqualsNoCase);
}

int CodePageFromWideName(const unsigned short* name, int64_t length)
{
    return LookUp(TextSpan(name, length), WidePrefixEqualsNoCase);
}

// The result is a string literal, so the caller must not free it.
const char* CodePageDisplayName(int codePage)
{
    for (const auto& row : kDisplayNames)
        if (row.codePage == codePage)
            return row.name;
    return "Unknown";
}
