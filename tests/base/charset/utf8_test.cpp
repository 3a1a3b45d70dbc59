/*
 * Pins down the UTF-8 converters in both directions. Python and iconv supply the expected result
 * for the whole range of scalar values, and short literals fix the treatment of malformed bytes,
 * terminators, full destinations and position tables.
 */
#include "base/charset/utf8.h"

#include "base/text/texts.h"
#include "base/text/wide_literal.h"
#include "support/tools.h"

#include <gtest/gtest.h>

using namespace std::string_view_literals;

TEST(Utf8, EveryScalarValueConvertsAsInIconv)
{
    // The two ranges leave out the surrogates, which Python refuses to encode.
    const std::string bytes = RunPython("import sys\n"
                                        "values = [*range(0xD800), *range(0xE000, 0x110000)]\n"
                                        "sys.stdout.buffer.write(''.join(map(chr, values)).encode())");
    const Units units = UnitsOfUtf16Le(RunTool("iconv -f UTF-8 -t UTF-16LE", bytes));
    // 0xF800 single units and 0x100000 pairs make 0x20F800 units, so a failed tool with empty
    // output cannot pass as agreement.
    ASSERT_GT(units.size(), 0x200000u);
    EXPECT_TRUE(Decoded(bytes, kCodePageUtf8) == units);
    EXPECT_TRUE(Encoded(units, 0) == bytes);
}

TEST(Utf8, MalformedBytesPassAsLatin1)
{
    // A sequence that is cut, overlong by four bytes or above U+10FFFF falls apart into one unit
    // per byte. C0 80 still gives zero, and surrogates encoded one by one form a pair.
    const std::pair<std::string_view, Units> cases[] = {
        {"\xC3"
         "A\x80\xFF",
         {0xC3, 'A', 0x80, 0xFF}},
        {"\xE2\x82\xAC"sv.substr(0, 2), {0xE2, 0x82}},
        {"\xC0\x80\xEF\xBB\xBF", {0, 0xFEFF}},
        {"\xED\xA0\xBD\xED\xB8\x80", {0xD83D, 0xDE00}},
        {"\xF0\x8F\xBF\xBF", {0xF0, 0x8F, 0xBF, 0xBF}},
        {"\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},
    };
    for (const auto& [bytes, units] : cases)
        EXPECT_EQ(Decoded(bytes, kCodePageUtf8), units);
    // Halves in the wrong order are no pair, so each takes three bytes.
    EXPECT_EQ(Encoded({0xDE00, 0xD83D}, kCodePageUtf8), "\xED\xB8\x80\xED\xA0\xBD");
}

TEST(Utf8, TerminatesOnlyAtTheSourcesTerminator)
{
    Units units(3, '?');
    EXPECT_EQ(DecodeUtf8(units.data(), 3, "ab", 1), 1u);
    // Both units are used up, so no terminator is written and the third keeps its '?'.
    EXPECT_EQ(DecodeUtf8(units.data(), 2, "ab", -1), 2u);
    EXPECT_EQ(units, UnitsOf(u"ab?"));
    EXPECT_EQ(DecodeUtf8(units.data(), 3, "x", -1), 1u);
    EXPECT_EQ(units, (Units{'x', 0, '?'}));
    // With length -1 this count includes the terminator, which the converter's result leaves out.
    EXPECT_EQ(CountWideUnits("", -1, kCodePageUtf8), 1);
}

TEST(Utf8, APairIsNotSplitAtTheCapacity)
{
    unsigned short units[2];
    // After the 'a' one unit is free, but the pair needs two.
    EXPECT_EQ(DecodeUtf8(units, 2, "a😀", -1), 1u);
    EXPECT_EQ(DecodeUtf8(units, 2, "a\xED\xA0\xBD\xED\xB8\x80", -1), 1u);
    char bytes[4];
    EXPECT_EQ(EncodeUtf8(u"a😀"_w, -1, bytes, 4), 1u);
    // A character of the basic plane, unlike a pair, is cut at the capacity.
    EXPECT_EQ(EncodeUtf8(u"€"_w, -1, bytes, 2), 2u);
    EXPECT_EQ(std::string(bytes, 2), "\xE2\x82");
}

TEST(Utf8, PositionsFollowTheCharacters)
{
    unsigned short units[8];
    std::vector<uint32_t> ofBytes(9), ofUnits(5);
    EXPECT_EQ(DecodeUtf8WithPositions("a€😀\x80\xC3z", -1, units, 8, ofBytes.data()), 5u);
    EXPECT_EQ(ofBytes, (std::vector<uint32_t>{2, 2, 2, 3, 3, 3, 3, 5, 6}));
    char bytes[9];
    EXPECT_EQ(EncodeUtf8WithPositions(units, 5, bytes, 9, ofUnits.data()), 9u);
    // Both halves of the pair get 8, the end of its four bytes. The last unit needs two bytes
    // where one is left, and its entry stays 0.
    EXPECT_EQ(ofUnits, (std::vector<uint32_t>{1, 4, 8, 8, 0}));
}

TEST(Utf8, CharactersEndBeforeTheNextLeadByte)
{
    EXPECT_EQ(Utf8CharacterEnds(""), std::vector<size_t>{});
    EXPECT_EQ(Utf8CharacterEnds("a€😀z"), (std::vector<size_t>{1, 4, 8, 9}));
    // A continuation byte without a lead belongs to the character before it.
    EXPECT_EQ(Utf8CharacterEnds("\x80"
                                "a\x80\x80"),
              (std::vector<size_t>{1, 4}));
}
