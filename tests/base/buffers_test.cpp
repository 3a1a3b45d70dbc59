#include "base/buffer_text.h"
#include "base/buffers.h"
#include "base/exception.h"
#include "base/text/wide_literal.h"
#include "support/files.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

template <typename Buffer>
std::string FaultAt(const Buffer& buffer, int64_t index)
{
    try {
        buffer[index];
    } catch (const cException& fault) {
        return fault.file.Text() + ":"s + std::to_string(fault.line) + " " + fault.message.Text();
    }
    return "";
}

} // namespace

TEST(Buffer, ThrowsForAnIndexOutsideIt)
{
    const _typebuf<int> numbers(3);
    EXPECT_EQ(FaultAt(numbers, 2), "");
    for (const int64_t index : {-1LL, 3LL, 1LL << 32})
        EXPECT_EQ(FaultAt(numbers, index), "base/buffers:27 _typebuf::Out of bounds");
    EXPECT_EQ(FaultAt(_classbuf<_guardchar<char>>(), 0), "base/buffers:164 _classbuf::Out of bounds");
}

TEST(Buffer, KeepsCountAndDataInStep)
{
    _classbuf<_guardchar<char>> strings(2);
    strings[1] = "kept";
    const int64_t tooMany = sizeof(size_t) == 4 ? (1LL << 32) + 1 : INT64_MAX / 4;
    EXPECT_THROW(strings.Resize(tooMany), std::bad_alloc);
    EXPECT_EQ(strings.count, 2);
    strings.ResizeKeeping(3);
    strings.CopyTo(strings);
    EXPECT_STREQ(strings[1].text, "kept");
    EXPECT_TRUE(strings[2].IsNull());
    strings.Resize(-5);
    EXPECT_EQ(strings.data, nullptr);
    EXPECT_EQ(strings.count, 0);
}

TEST(Buffer, HoldsTextsWithoutATerminator)
{
    _typebuf<char> bytes;
    _typebuf<unsigned short> units;
    AssignWideAsUtf8(u"ab€"_w, -1, bytes);
    AssignText(nullptr, -1, bytes);
    AssignText(bytes.data + 1, 4, bytes);
    ToWide(bytes, units);
    EXPECT_TRUE(std::ranges::equal(units, std::u16string(u"b€")));
    ToUtf8(units, bytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "b€");
    ToUtf8({}, bytes);
    EXPECT_EQ(bytes.data, nullptr);
}

TEST(Buffer, DecodesHexadecimalText)
{
    const struct {
        const char* text;
        bool ok;
        std::string bytes;
    } cases[] = {{"0aFF", true, "\x0A\xFF"},
                 {"abc", false, "old"},
                 {"", false, "old"},
                 {nullptr, false, "old"},
                 {"410g12", false, "A\0\0"s}};
    for (const auto& c : cases) {
        _typebuf<unsigned char> narrow(BytesOf("old"));
        _typebuf<unsigned char> wide = narrow;
        EXPECT_EQ(HexToBytes(c.text, narrow), c.ok);
        EXPECT_EQ(WideHexToBytes(WideFromUtf8(c.text).text, wide), c.ok);
        EXPECT_EQ(StringOf(narrow), c.bytes);
        EXPECT_EQ(StringOf(wide), c.bytes);
    }
}
