#include "base/text/numbers.h"

#include "base/text/characters.h"
#include "base/text/formatted.h"
#include "base/text/text_span.h"

namespace {

constexpr int64_t kNothingScanned = -1;

template <typename Char>
const Char* SkipSpace(const Char* text)
{
    while (IsSpaceWide(*text))
        ++text;
    return text;
}

template <typename Char>
bool HasHexPrefix(const Char* text)
{
    return text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// Gives what sscanf gives for "%lld" or "%llx", without its cost of measuring the whole text first.
template <int base, typename Char>
int64_t ScanInteger(const Char* text)
{
    while (IsSpaceWide(*text) || *text == '\v' || *text == '\f')
        ++text;
    const bool negative = *text == '-';
    if (negative || *text == '+')
        ++text;
    const auto isDigit = [](Char character) { return static_cast<unsigned>(HexDigitValue(character)) < base; };
    if (!isDigit(*text))
        return kNothingScanned;
    if (base == 16 && HasHexPrefix(text))
        text += 2;

    const uint64_t limit = base == 16 ? UINT64_MAX : uint64_t{INT64_MAX} + negative;
    uint64_t magnitude = 0;
    for (; isDigit(*text); ++text) {
        const unsigned digit = HexDigitValue(*text);
        if (magnitude > (limit - digit) / base)
            return static_cast<int64_t>(limit);
        magnitude = magnitude * base + digit;
    }
    return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
}

template <typename Char>
int64_t Parse(const Char* text)
{
    if (!text || !*(text = SkipSpace(text)))
        return 0;
    return HasHexPrefix(text) ? ScanInteger<16>(text + 2) : ScanInteger<10>(text);
}

template <typename Char>
int64_t ParseSigned(const Char* text)
{
    if (!text)
        return 0;
    text = SkipSpace(text);
    const bool negative = *text == '-';
    const int64_t magnitude = Parse(negative ? text + 1 : text);
    if (magnitude < 0)
        return kNotANumber;
    return negative ? -magnitude : magnitude;
}

template <typename Char>
int HexByte(const Char* text)
{
    if (!text || HexDigitValue(text[0]) < 0 || HexDigitValue(text[1]) < 0)
        return -1;
    return HexDigitValue(text[0]) * 16 + HexDigitValue(text[1]);
}

} // namespace

int64_t ParseInt64(const char* text)
{
    return Parse(text);
}

int64_t WideParseInt64(const unsigned short* text)
{
    return Parse(text);
}

int64_t ParseSignedInt64(const char* text)
{
    return ParseSigned(text);
}

int64_t WideParseSignedInt64(const unsigned short* text)
{
    return ParseSigned(text);
}

void FormatInt64(int64_t value, char* buffer, int64_t size, bool hexadecimal, char groupSeparator)
{
    char plain[sizeof "-9223372036854775808"];
    const int length =
        PrintFormatted(plain, sizeof plain, hexadecimal ? "0x%llX" : "%lld", static_cast<long long>(value));
    if (!groupSeparator) {
        CopyBounded(buffer, size, plain);
        return;
    }

    constexpr int kGroupSize = 3;
    const int firstDigit = hexadecimal ? 2 : value < 0;
    if (!buffer || length + (length - firstDigit - 1) / kGroupSize >= size)
        return;
    for (int i = 0; i < length; ++i) {
        if (i > firstDigit && (length - i) % kGroupSize == 0)
            *buffer++ = groupSeparator;
        *buffer++ = plain[i];
    }
    *buffer = 0;
}

int ParseHexByte(const char* text)
{
    return HexByte(text);
}

int WideParseHexByte(const unsigned short* text)
{
    return HexByte(text);
}

bool ParseGuid(const char* text, unsigned char* bytes)
{
    constexpr int kDashes[] = {8, 13, 18, 23};
    constexpr int kByteOffsets[] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

    const auto isDash = [&](int offset) { return LengthWithin(text, offset) == offset && text[offset] == '-'; };
    if (!text || !bytes || !std::ranges::all_of(kDashes, isDash))
        return false;
    for (const int offset : kByteOffsets) {
        const int byte = ParseHexByte(text + offset);
        if (byte < 0)
            return false;
        *bytes++ = static_cast<unsigned char>(byte);
    }
    return true;
}

std::string LowerHexText(std::span<const unsigned char> bytes)
{
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes)
        text += {kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}
