/*
 * Covers the owning string, the short text and the packed string key. The string tests separate
 * null from empty text and assign from the string's own buffer, and the key tests compare the
 * packed order with that of the sort tool.
 */
#include "base/guardchar.h"
#include "base/short_text.h"
#include "base/str_key.h"
#include "base/text/wide_literal.h"
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>
#include <vector>

TEST(String, TellsNoTextFromAnEmptyText)
{
    // The count is an upper bound and -1 takes the whole text. Zero units of a text give an empty
    // text, but a null source gives null.
    const struct {
        const char* source;
        int count;
        const char* result;
    } cases[] = {{"abc", 5, "abc"}, {"abc", 2, "ab"}, {"abc", -1, "abc"},
                 {"abc", 0, ""},    {"", -1, ""},     {nullptr, 3, nullptr}};
    for (const auto& c : cases) {
        _guardchar<char> string = "old";
        string.AssignN(c.source, c.count);
        // This comparison treats null as equal to null only, so it tells the two states apart.
        EXPECT_STREQ(string.text, c.result);
        EXPECT_STREQ(_guardchar<char>(string).text, c.result);
    }
    EXPECT_FALSE(WideFromUtf8(nullptr).IsNull());
    EXPECT_STREQ(Utf8FromWide(nullptr).text, "");

    _guardchar<char> narrow;
    _guardchar<unsigned short> wide = u"old"_w;
    narrow.AssignLower({});
    wide.AssignLower({});
    EXPECT_STREQ(narrow.text, "");
    EXPECT_TRUE(wide.IsNull());
}

TEST(String, ConvertsAndMayBeAssignedFromItself)
{
    _guardchar<char> string = "..\xC4\xC1!";
    // The source lies inside the buffer being replaced, so it must be copied before that buffer is
    // released.
    string = string.text + 1;
    // The two bytes after the dot are Д and Б in code page 1251, and the length leaves out the
    // '!'.
    string.AssignUtf8FromCodePage(string.text + 1, 2, 1251);
    EXPECT_STREQ(string.text, "ДБ");
    string.AssignLower(string);
    EXPECT_STREQ(string.text, "дб");

    _guardchar<unsigned short> wide = WideFromUtf8("ÄB€😀");
    wide.AssignLower(wide);
    EXPECT_TRUE(wide == u"äb€😀"_w);
    EXPECT_STREQ(Utf8FromWide(wide.text).text, "äb€😀");
    string.AssignFromWide(wide.text, 3, 1252);
    EXPECT_STREQ(string.text, "\xE4\x62\x80");
    // Code page 932 has neither ä nor 😀, and the result is then an empty text, not null.
    string.AssignFromWide(wide.text, -1, 932);
    EXPECT_STREQ(string.text, "");
}

TEST(ShortText, CountsSourceUnitsAndAlwaysTerminatesCopies)
{
    sShortText text;
    char bytes[3] = "xx";
    unsigned short units[3] = {1, 1, 1};
    EXPECT_STREQ(text.CopyTo(bytes, 1), "");
    EXPECT_EQ(*text.CopyToWide(units, 1), 0);

    text.AssignWide(u"ab€"_w);
    EXPECT_STREQ(text.text.text, "ab€");
    // Counts the three wide units of the source, though the stored UTF-8 has five bytes. After
    // Assign below, the length counts bytes: 1 + 3.
    EXPECT_EQ(text.Length(), 3);
    EXPECT_STREQ(text.CopyTo(bytes, 3), "ab");
    EXPECT_TRUE(_guardchar<unsigned short>(text.CopyToWide(units, 3)) == u"ab"_w);

    text.Assign(text.text.text + 1);
    EXPECT_STREQ(text.text.text, "b€");
    EXPECT_EQ(text.Length(), 4);
    // Unlike the string's AssignN, a zero length leaves null here.
    text.Assign("abc", 0);
    EXPECT_TRUE(text.text.IsNull());
    EXPECT_EQ(text.Length(), 0);
}

TEST(StringKey, SortsAsSortDoesInTheCLocale)
{
    std::string names;
    std::vector<cStrKey> keys;
    // Several names share their first four bytes, the size of a key word. 0x7F must sort before
    // the first byte of €, which fails if bytes are compared as signed.
    for (const char* name : {"b", "abcde", "é", "abcd", "", "abd", "Zebra", "abc", "abcd\x7F", "abcd€", "ab", "a b"}) {
        names += std::string(name) + "\n";
        keys.push_back(name);
        EXPECT_EQ(cStrKey::Compare(name, WideFromUtf8(name).text), 0);
        EXPECT_EQ(keys.back().TextLength(), std::ssize(std::string(name)));
    }
    std::ranges::sort(keys);
    std::string sorted;
    for (const cStrKey& key : keys)
        sorted += std::string(key.ToText().View()) + "\n";
    EXPECT_EQ(sorted, RunTool("LC_ALL=C sort", names));
}

TEST(StringKey, PacksBigEndianWordsAndIgnoresEmptyAssignments)
{
    cStrKey key("abcdefg", 5);
    key.AssignText("").AssignText(nullptr).AssignWide(u""_w);
    key = *&key;
    // The first character takes the highest byte, so comparing words as numbers orders the text
    // bytewise.
    EXPECT_EQ(key.Words()[0], 0x61626364u);
    _typebuf<unsigned char> bytes;
    key.ToBytes(bytes);
    EXPECT_EQ(StringOf(bytes), std::string("abcde\0\0\0", 8));
    // The length 5 takes in the terminator, which adds nothing to the key.
    EXPECT_TRUE(key.AssignWide(u"abcd"_w) == cStrKey(u"abcd"_w, 5));
    EXPECT_EQ(cStrKey::Compare(key, "abcde"), -1);
    EXPECT_EQ(cStrKey::Compare(key, {}), 1);
}
