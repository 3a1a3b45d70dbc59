#include "base/text/numbers.h"

#include "texts.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

int64_t ParsedByTheCLibrary(const char* text)
{
    text += std::strspn(text, " \t\r\n");
    long long value = *text ? -1 : 0;
    if (strncasecmp(text, "0x", 2) == 0)
        std::sscanf(text + 2, "%llx", reinterpret_cast<unsigned long long*>(&value));
    else
        std::sscanf(text, "%lld", &value);
    return value;
}

} // namespace

TEST(Numbers, ParsesAsTheCLibraryDoes)
{
    const char* pieces[] = {" ",       "\v", "-", "+", "0x", "0X", "0", "7", "8", "fF", "g", "922337203685477580",
                            "FFFFFFFF"};
    std::mt19937 random(1);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int count = random() % 6; count > 0; --count)
            text += pieces[random() % std::size(pieces)];
        ASSERT_EQ(ParseInt64(text.c_str()), ParsedByTheCLibrary(text.c_str())) << text;
        ASSERT_EQ(WideParseInt64(Widened(text).data()), ParseInt64(text.c_str())) << text;
    }
}

TEST(Numbers, SignedParseMarksWhatIsNoNumber)
{
    const std::pair<const char*, int64_t> cases[] = {{" -0x10", -16},      {"12x", 12},           {" ", 0},
                                                     {"abc", kNotANumber}, {"-abc", kNotANumber}, {"--1", kNotANumber}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseSignedInt64(text), value) << text;
        EXPECT_EQ(WideParseSignedInt64(Widened(text).data()), value) << text;
    }
}

TEST(Numbers, FormatsWithGroups)
{
    const struct {
        int64_t value;
        size_t size;
        bool hexadecimal;
        char separator;
        const char* text;
    } cases[] = {
        {1234567, 10, false, ',', "1,234,567"},
        {1234567, 9, false, ',', "?"},
        {1234567, 4, false, 0, "123"},
        {-123, 5, false, ',', "-123"},
        {INT64_MIN, 27, false, ' ', "-9 223 372 036 854 775 808"},
        {255, 5, true, 0, "0xFF"},
        {0xABCDEF, 10, true, '.', "0xABC.DEF"},
    };
    for (const auto& c : cases) {
        std::vector<char> buffer(c.size);
        buffer[0] = '?';
        FormatInt64(c.value, buffer.data(), c.size, c.hexadecimal, c.separator);
        EXPECT_STREQ(buffer.data(), c.text);
    }
}

TEST(Numbers, GuidIsReadInTextOrderAndNeverPastTheEnd)
{
    const std::string guid = "00112233-4455-6677-8899-aaBBccDDeeff";
    unsigned char bytes[16];
    ASSERT_TRUE(ParseGuid(guid.c_str(), bytes));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[i], i * 0x11);
    for (size_t length = 0; length < guid.size(); ++length) {
        std::vector<char> cut(length + 1);
        guid.copy(cut.data(), length);
        EXPECT_FALSE(ParseGuid(cut.data(), bytes)) << length;
    }
    EXPECT_FALSE(ParseGuid("001122334-455-6677-8899-aabbccddeeff", bytes));
    EXPECT_FALSE(ParseGuid("00112233-4455-6677-8899-aabbccddeefg", bytes));
}

TEST(Numbers, HexTextReadsBackByteForByte)
{
    std::vector<unsigned char> bytes(256);
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    const std::string text = LowerHexText(bytes);
    ASSERT_EQ(text.size(), 512u);
    EXPECT_EQ(text.substr(0, 8), "00010203");
    EXPECT_EQ(text.substr(504), "fcfdfeff");
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(ParseHexByte(text.c_str() + 2 * i), i);
    EXPECT_EQ(LowerHexText({}), "");
}

static_assert(HighestSetBit(0) == 0 && HighestSetBit(uint64_t{1} << 63) == 63);
static_assert(MinAbs(INT64_MIN, 5) == 5 && MinAbs(-1, INT64_MIN) == -1 && MinAbs(2, -2) == -2);
