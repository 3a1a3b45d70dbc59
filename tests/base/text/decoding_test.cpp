#include "base/guardchar.h"
#include "base/text/conversions.h"
#include "base/text/entities.h"
#include "base/text/header_value.h"
#include "base/text/percent_decode.h"
#include "base/text/wide_literal.h"
#include "support/tools.h"
#include "texts.h"

#include <gtest/gtest.h>

TEST(Conversions, CutAtAWholeCharacterAndTerminate)
{
    const char* const bytesBySize[] = {"", "a", "a", "a", "a€", "a€", "a€", "a€", "a€😀"};
    for (size_t size = 1; size <= std::size(bytesBySize); ++size) {
        std::vector<char> buffer(size, '?');
        const int64_t count = WideToUtf8Text(u"a€😀"_w, 4, buffer.data(), size);
        EXPECT_STREQ(buffer.data(), bytesBySize[size - 1]);
        EXPECT_EQ(buffer[count], 0);
    }
    const char16_t* const unitsBySize[] = {u"", u"€", u"€", u"€😀"};
    for (size_t size = 1; size <= std::size(unitsBySize); ++size) {
        Units buffer(size, '?');
        const int64_t count = Utf8ToWideText("€😀", 7, buffer.data(), size);
        EXPECT_EQ(UnitsOf(buffer.data()), UnitsOf(unitsBySize[size - 1]));
        EXPECT_EQ(buffer[count], 0);
    }
}

TEST(Conversions, TranscodeThroughUtf16)
{
    char buffer[8] = "???????";
    EXPECT_EQ(Utf8ToCodePageLength("é€", -1, 1252), 3);
    EXPECT_EQ(Utf8ToCodePage("é€", -1, buffer, 8, 1252), 2);
    EXPECT_STREQ(buffer, "\xE9\x80");
    EXPECT_EQ(CodePageToUtf8Length("\xE9\x80", 2, 1252), 5);
    EXPECT_EQ(CodePageToUtf8("\xE9\x80", -1, buffer, 8, 1252), 5);
    EXPECT_STREQ(buffer, "é€");

    EXPECT_EQ(Utf8ToCodePageLength("abc", -1, kCodePageUtf8), 3);
    EXPECT_EQ(Utf8ToCodePage("abc", -1, buffer, 2, kCodePageUtf8), 0);
    EXPECT_STREQ(buffer, "ab€");
    EXPECT_EQ(CodePageToUtf8("x", 5, buffer, 8, kCodePageUtf8), 0);
    EXPECT_STREQ(buffer, "x");
}

TEST(PercentDecode, StopsAtABadEscape)
{
    const struct {
        const char *text, *decoded;
        bool complete;
    } cases[] = {{"a%20b+c", "a b+c", true}, {"%2541", "%41", true}, {"a%zz", "a", false},
                 {"a%", "a", false},         {"%4", "", false},      {"", "", true}};
    for (const auto& c : cases) {
        _guardchar<char> narrow("old");
        _guardchar<unsigned short> wide;
        EXPECT_EQ(PercentDecodeToString(c.text, narrow), c.complete) << c.text;
        EXPECT_EQ(WidePercentDecodeToString(Widened(c.text).data(), wide), c.complete) << c.text;
        EXPECT_EQ(narrow.View(), c.decoded);
        EXPECT_TRUE(wide == Widened(c.decoded).data()) << c.text;
    }
}

TEST(HeaderValue, DecodesWordsAndReferences)
{
    const struct {
        const char *text, *value;
        int codePage = kCodePageUtf8;
    } cases[] = {
        {"  plain ", "plain "},
        {"caf\xE9", "café", 1252},
        {"=?UTF-8?B?Y2Fmw6k=?=!", "café!"},
        {"=?iso-8859-1?q?caf=E9_x?= =?koi8-r?Q?=F6", "café_x Ж"},
        {"=?iso-2022-jp?b?GyRCMCEbKEI=?=", "亜"},
        {"&#65;&#66;&#67&#0;&#65601;", "AB&#67&#0;&#65601;"},
        {"=?nope?Q?a?= =?utf-8?X?a?= =?utf-8?Q?a=4?= =?utf-8", "=?nope?Q?a?= =?utf-8?X?a?= =?utf-8?Q?a=4?= =?utf-8"},
        {"é&#33;€", "é!€"},
        {"\x83\x41&#33;", "ア!", kCodePageShiftJis},
    };
    _guardchar<char> value;
    for (const auto& c : cases) {
        EXPECT_TRUE(DecodeHeaderValue(c.text, -1, value, c.codePage));
        EXPECT_EQ(value.View(), c.value);
    }
    EXPECT_FALSE(DecodeHeaderValue(nullptr, 4, value, kCodePageUtf8));
    EXPECT_TRUE(value.IsNull());
}

TEST(Entities, KnowsEveryNameOfHtml4)
{
    const std::string prefix =
        "from html.entities import name2codepoint as names\nimport sys\nsys.stdout.buffer.write(";
    const std::string references = RunPython(prefix + "''.join(f'&{name};' for name in names).encode())");
    _guardchar<char> decoded;
    EXPECT_TRUE(DecodeEntities(references.c_str(), -1, decoded, kCodePageUtf8));
    EXPECT_EQ(decoded.View(), RunPython(prefix + "''.join(map(chr, names.values())).encode())"));

    EXPECT_EQ(EntityCode("ampere", 3), '&');
    EXPECT_EQ(EntityCodeWide(u"Aacute"_w), 193);
    for (const char* unknown : {"AMP", "apos", "", "zzz"})
        EXPECT_EQ(EntityCode(unknown), -1) << unknown;
}

TEST(Entities, KeepsWhatItCannotDecode)
{
    const std::pair<const char*, const char*> cases[] = {
        {"&amp;lt; &#65;\xE9", "&lt; Aé"},
        {"Fish &chips &lt; &bogus; &amp", "Fish &chips < &bogus; &amp"},
        {"&#0;&#;&#x41;&#65601;&#4294967361;&#65", "&#0;&#;&#x41;&#65601;&#4294967361;&#65"},
        {"&&gt;&", "&>&"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        _guardchar<char> decoded;
        EXPECT_TRUE(DecodeEntities(text, -1, decoded, 1252));
        EXPECT_EQ(decoded.View(), expected);
    }
}
