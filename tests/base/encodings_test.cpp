/*
 * Compares the checksums with fixed values, zlib and cksum, and Base64 with the base64 tool.
 * Random bytes cover the agreement with these references, while literals cover empty, null and
 * negative input and the places where decoding stops.
 */
#include "base/base64.h"
#include "base/checksums.h"
#include "base/text/wide_literal.h"
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

using namespace std::string_literals;

namespace {

std::string RandomBytes(int size)
{
    // The size is the seed, so a failing size meets the same bytes in the next run.
    std::mt19937 random(size);
    std::string bytes(size, 0);
    std::ranges::generate(bytes, random);
    return bytes;
}

} // namespace

TEST(Checksums, GiveTheirCheckValues)
{
    const char* const digits = "123456789";
    EXPECT_EQ(Crc32(digits, 9), 0xCBF43926);
    EXPECT_EQ(Crc32c(UINT32_MAX, digits, 9), 0xE3069283);
    EXPECT_EQ(Crc32Bitwise(digits, 9), 0xFC891918);
    EXPECT_EQ(Crc64(digits, 9), 0x83FBBA34AFE8B413);
    EXPECT_EQ(Crc64Raw("\x80", 1), 0xA17870F5D4F51B49);
    // The bytes count as unsigned: 0xFF + 2 is 0x101.
    EXPECT_EQ(Sum8("\xFF\x02", 2), 0x101u);
    // The little-endian words 1 and 2 add up to 3, and the odd last byte is left out.
    EXPECT_EQ(Sum16("\1\0\2\0\7", 5), 3u);
    EXPECT_EQ(Sum32(digits, 7), 0x34333231u);

    // The OR is zero only if both the empty and the null input give zero. Adler32 does so too, and
    // gives its start value 1 only for the negative length below.
    for (const auto checksum : {Crc32, Crc32Raw, CrcCksum, Crc32Bitwise, Adler32, Sum8, Sum16, Sum32})
        EXPECT_EQ(checksum(digits, 0) | checksum(nullptr, 4), 0u);
    EXPECT_EQ(Crc64(digits, -1), 0u);
    EXPECT_EQ(Adler32(digits, -1), 1u);
    EXPECT_EQ(Crc32c(5, nullptr, 0), ~5u);
}

TEST(Checksums, AgreeWithZlibAndCksum)
{
    for (const int size : {1, 255, 256, 70000}) {
        const std::string text = RandomBytes(size);
        const unsigned char* const data = BytesOf(text).data();
        // The number conversion stops at the blank before cksum's byte count.
        EXPECT_EQ(CrcCksum(data, size), std::stoull(RunTool("cksum", text)));
        EXPECT_EQ(Adler32(data, size), adler32(1, data, size));
        // zlib inverts the start value and the result. UINT32_MAX thus starts its register at 0,
        // and the outer inversion makes the raw value comparable.
        EXPECT_EQ(~Crc32Raw(data, size), crc32(UINT32_MAX, data, size));
        uint32_t running = UINT32_MAX;
        for (const unsigned char byte : text)
            running = Crc32Step(byte, running);
        EXPECT_EQ(~running, Crc32(data, size));
    }
}

TEST(Base64, AgreesWithTheBase64Tool)
{
    // Sizes 1, 2 and 3 need two, one and no padding characters.
    for (const int size : {1, 2, 3, 1000}) {
        const std::string bytes = RandomBytes(size);
        _typebuf<unsigned char> buffer;
        ASSERT_TRUE(Base64Encode(bytes.data(), size, buffer, true));
        EXPECT_EQ(StringOf(buffer), RunTool("base64 -w0", bytes) + '\0');
        // Source and destination are the same buffer, so the decoder must not lose its input while
        // it writes.
        ASSERT_TRUE(Base64Decode(reinterpret_cast<char*>(buffer.data), buffer.count, buffer, false));
        EXPECT_EQ(StringOf(buffer), bytes);
    }
}

TEST(Base64, StopsAtTheFirstForeignCharacter)
{
    // Only whole bytes come out: two characters hold 12 bits and give "M", three hold 18 and give
    // "Ma". A single character gives none, so the call fails and the old content stays.
    const struct {
        const char* text;
        int length;
        std::string result;
    } cases[] = {{"TWFu\nTWFu", 9, "Man\0"s}, {"TWFuT", -1, "Man\0"s}, {"TWFu", 2, "M\0"s}, {"TWE-u", 5, "Ma\0"s},
                 {"T\xC1", 2, "old"},         {"TWFu", 0, "old"},      {nullptr, 4, "old"}};
    for (const auto& c : cases) {
        _typebuf<unsigned char> buffer(BytesOf("old"));
        EXPECT_EQ(Base64Decode(c.text, c.length, buffer, true), c.result != "old");
        EXPECT_EQ(StringOf(buffer), c.result);
    }
    _typebuf<unsigned char> buffer;
    // The low byte of U+0141 is 'A', so a decoder that narrowed the units first would read on.
    EXPECT_TRUE(WideBase64Decode(u"TWFu\u0141\u0141"_w, 6, buffer, false));
    EXPECT_EQ(StringOf(buffer), "Man");
}
