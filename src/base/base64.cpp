#include "base/base64.h"

#include <array>
#include <string_view>
#include <type_traits>

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned char kForeign = 64;

constexpr auto kDigitValues = [] {
    std::array<unsigned char, 256> values;
    values.fill(kForeign);
    for (unsigned char digit = 0; digit < kAlphabet.size(); ++digit)
        values[kAlphabet[digit]] = digit;
    return values;
}();

template <typename Char>
unsigned DigitValue(Char character)
{
    const size_t code = static_cast<std::make_unsigned_t<Char>>(character);
    return code < kDigitValues.size() ? kDigitValues[code] : kForeign;
}

template <typename Char>
bool Decode(const Char* text, int64_t length, _typebuf<unsigned char>& out, bool terminate)
{
    int64_t digits = 0;
    while (text && digits != length && DigitValue(text[digits]) != kForeign)
        ++digits;
    const int64_t size = digits * 3 / 4;
    if (size == 0)
        return false;

    _typebuf<unsigned char> bytes;
    bytes.ResizeZeroed(size + terminate);
    for (int64_t i = 0; i < size; ++i) {
        // Each byte lies within two neighbouring digits.
        const Char* const pair = text + i + i / 3;
        bytes[i] = static_cast<unsigned char>((DigitValue(pair[0]) << 6 | DigitValue(pair[1])) >> (4 - i % 3 * 2));
    }
    out = std::move(bytes);
    return true;
}

} // namespace

bool Base64Encode(const void* data, int64_t length, _typebuf<unsigned char>& out, bool terminate)
{
    if (!data || length <= 0)
        return false;
    const auto* const bytes = static_cast<const unsigned char*>(data);
    _typebuf<unsigned char> text((length + 2) / 3 * 4 + terminate);
    int64_t written = 0;
    for (int64_t start = 0; start < length; start += 3) {
        const int64_t present = length - start;
        uint32_t group = 0;
        for (int i = 0; i < 3; ++i)
            group = group << 8 | (i < present ? bytes[start + i] : 0);
        for (int i = 0; i < 4; ++i)
            text[written++] = i <= present ? kAlphabet[group >> (18 - 6 * i) & 63] : '=';
    }
    if (terminate)
        text[written] = 0;
    out = std::move(text);
    return true;
}

bool Base64Decode(const char* text, int64_t length, _typebuf<unsigned char>& out, bool terminate)
{
    return Decode(text, length, out, terminate);
}

bool WideBase64Decode(const unsigned short* text, int64_t length, _typebuf<unsigned char>& out, bool terminate)
{
    return Decode(text, length, out, terminate);
}
