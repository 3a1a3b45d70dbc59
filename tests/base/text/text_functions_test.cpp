#include "base/text/text_functions.h"

#include "base/text/formatted.h"
#include "base/text/wide_literal.h"
#include "texts.h"

#include <gtest/gtest.h>

TEST(TextFunctions, ByteComparisonsKeepTheirOwnRules)
{
    const struct {
        const char *a, *b;
        int n, whole, atMostN, exactlyN;
    } cases[] = {
        {"ABC", "abc", 3, 0, 0, 0},   {"abc", "ABD", 3, -1, -1, -1},   {"abd", "abc", 2, 1, 0, 0},
        {"a\xC3", "a", 2, -1, 1, -1}, {"ab\0x", "ab\0y", 4, 0, 0, -1}, {"a", "a", 0, 0, -1, 0},
        {"b", "a", -3, 1, 0, 0},      {nullptr, "a", 1, -1, -1, 1},    {"a", nullptr, 1, -1, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(CompareNoCase(c.a, c.b), c.whole);
        EXPECT_EQ(CompareNoCaseN(c.a, c.b, c.n), c.atMostN);
        EXPECT_EQ(CompareNoCaseLen(c.a, c.b, c.n), c.exactlyN);
    }
}

TEST(TextFunctions, WideComparisonsKeepTheirOwnRules)
{
    const struct {
        const unsigned short *a, *b;
        int n, exact, noCase, atMostN, atLeastOne;
    } cases[] = {
        {u"ÄЖ"_w, u"äж"_w, 9, -1, 0, 0, 0}, {u""_w, u"a"_w, 1, -1, -1, -1, -1}, {u"a\uFF00"_w, u"ab"_w, 1, 1, 1, 0, 0},
        {u"b"_w, u"a"_w, 0, 1, 1, -1, 1},   {u"b"_w, u"a"_w, -1, 1, 1, 0, 1},   {nullptr, nullptr, 1, 1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(WideCompare(c.a, c.b), c.exact);
        EXPECT_EQ(WideCompareNoCase(c.a, c.b), c.noCase);
        EXPECT_EQ(WideCompareNoCaseN(c.a, c.b, c.n), c.atMostN);
        EXPECT_EQ(WideCompareNoCaseMax(c.a, c.b, c.n), c.atLeastOne);
    }
}

TEST(TextFunctions, CopiesAreCutAndTerminated)
{
    char buffer[4];
    CopyBounded(buffer, 4, "abcdef");
    EXPECT_STREQ(buffer, "abc");
    CopyTextBounded(buffer, 4, "xyz", 2);
    EXPECT_STREQ(buffer, "xy");
    CopyTextBounded(buffer, 4, "q", 50);
    EXPECT_STREQ(buffer, "q");
    EXPECT_EQ(CopyTextN("a\0bcd", 5, buffer, 4), 3);
    EXPECT_EQ(std::string(buffer, 4), std::string("a\0b\0", 4));
    EXPECT_EQ(CopyTextN("xyz", -1, buffer, 0), 0);
    EXPECT_STREQ(buffer, "a");
    EXPECT_EQ(CopyTextN(nullptr, 3, buffer, 4), 0);
    EXPECT_STREQ(buffer, "");

    unsigned short wide[4] = {'a', 'b'};
    WideAppendBounded(wide, 4, u"cd"_w);
    EXPECT_EQ(UnitsOf(wide), UnitsOf(u"abc"));
    WideAppendBounded(wide, 2, u"x"_w);
    EXPECT_EQ(UnitsOf(wide), UnitsOf(u"a"));
}

TEST(TextFunctions, SearchesStayWithinTheirLimits)
{
    const char* text = "abcdef\0gh";
    EXPECT_EQ(FindTextN(text, "cd", 4), text + 2);
    EXPECT_FALSE(FindTextN(text, "cd", 3) || FindTextN(text, "gh", 9) || FindTextN(text, "", 3));
    EXPECT_EQ(FindByteN(text, 'g', 9), text + 7);
    EXPECT_EQ(FindNoCase(text, "CD"), text + 2);
    EXPECT_EQ(FindNoCase(text, ""), text);
    EXPECT_FALSE(FindNoCase(text, "CD", 3) || FindNoCase(text, nullptr));

    const unsigned short* wide = u"aЖbЖ"_w;
    EXPECT_EQ(WideFind(wide, u"bЖ"_w), wide + 2);
    EXPECT_EQ(WideFind(wide, nullptr), wide);
    EXPECT_EQ(WideFindNoCase(wide, u"жBx"_w, -1, 2), wide + 1);
    EXPECT_FALSE(WideFind(wide, u"ж"_w) || WideFind(nullptr, wide, 9, 1) || WideFindNoCase(wide, nullptr, 4, 1));
    EXPECT_EQ(WideFindChar(wide, u'Ж'), wide + 1);
    EXPECT_EQ(WideFindLast(wide, u'Ж'), wide + 3);
    EXPECT_EQ(WideFindChar(wide, 0), nullptr);
    EXPECT_EQ(WideFindLast(wide, 0), wide + 4);

    EXPECT_TRUE(IsAllZero("\0\0\0\0\0\0\0\1", 7));
    EXPECT_FALSE(IsAllZero("\0\0\0\0\0\0\0\1", 8) || IsAllZero(nullptr, 0));
}

TEST(TextFunctions, TrimsOnlyTheFourWhiteSpaceCharacters)
{
    const struct {
        const char* text;
        int length, first, trimmed;
    } cases[] = {
        {" \t\r\nx \t", -1, 4, 5}, {"   ", -1, -1, 0}, {"\v\f\xA0", -1, 0, 3}, {" ", 2, 1, 2}, {"x", 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FirstNonSpace(c.text, c.length), c.first);
        EXPECT_EQ(TrimmedLength(c.text, c.length), c.trimmed);
        EXPECT_EQ(WideFirstNonSpace(Widened(c.text).data(), c.length), c.first);
        EXPECT_EQ(WideTrimmedLength(Widened(c.text).data(), c.length), c.trimmed);
    }
    EXPECT_EQ(WideFirstNonSpace(nullptr, 3), -1);
    EXPECT_EQ(WideTrimmedLength(nullptr, 3), 0);
}

TEST(Formatted, WideFormsGoThroughUtf8AndAlwaysTerminate)
{
    unsigned short buffer[5];
    EXPECT_EQ(PrintFormattedWide(buffer, 5, u"€%s%d"_w, "é", 12345), 10);
    EXPECT_EQ(UnitsOf(buffer), UnitsOf(u"€é12"));
    EXPECT_EQ(PrintFormattedWide(buffer, 0, u"x"_w), 0);
    EXPECT_EQ(buffer[0], u'€');

    char word[8];
    int number = 0;
    EXPECT_EQ(ScanFormattedWide(u"№7 äb"_w, u"№%d %7s"_w, &number, word), 2);
    EXPECT_EQ(number, 7);
    EXPECT_STREQ(word, "äb");
    EXPECT_EQ(ScanFormatted(nullptr, "%d", &number), 0);
}
