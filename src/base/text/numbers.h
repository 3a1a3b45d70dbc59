// Numbers to and from text, and bit counts.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>

// Reads a decimal number, or a hexadecimal one after "0x", and ignores what follows it. A blank text gives 0, a text
// without a number -1; a number that does not fit saturates.
int64_t ParseInt64(const char* text);
int64_t WideParseInt64(const unsigned short* text);

// The same, but a minus sign may also precede "0x", and a text without a number gives kNotANumber.
constexpr int64_t kNotANumber = -INT64_MAX;
int64_t ParseSignedInt64(const char* text);
int64_t WideParseSignedInt64(const unsigned short* text);

// Without a separator the text is cut to the size. With one, a buffer that is too small is left untouched.
void FormatInt64(int64_t value, char* buffer, int64_t size, bool hexadecimal = false, char groupSeparator = 0);

// The value of the first two characters, or -1.
int ParseHexByte(const char* text);
int WideParseHexByte(const unsigned short* text);

// Two lower-case hexadecimal digits a byte, in order.
std::string LowerHexText(std::span<const unsigned char> bytes);

// Reads xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx into 16 bytes, in text order.
bool ParseGuid(const char* text, unsigned char* bytes);

constexpr int CountBits(uint64_t value)
{
    return std::popcount(value);
}

// 64 for 0.
constexpr int CountTrailingZeros(uint64_t value)
{
    return std::countr_zero(value);
}

// 0 for 0.
constexpr int HighestSetBit(uint64_t value)
{
    return 63 - std::countl_zero(value | 1);
}

// The value nearer to zero; b on a tie.
constexpr int64_t MinAbs(int64_t a, int64_t b)
{
    const auto magnitude = [](int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); };
    return magnitude(a) < magnitude(b) ? a : b;
}
