/*
 * Decodes the bytes of charstrings and DICT data into numbers and operators. ReadToken picks the
 * form by the first byte and reads on without checking; DecodeType1Token then turns a failed
 * reader into no token, and DecodeType2Token builds on it.
 */
#include "fonts/providers/postscript/tokens.h"

#include <charconv>
#include <string>

namespace {

enum eFirstByte {
    kEscape = 12,
    kShortNumber = 28,
    kDictLongNumber = 29,
    kFirstSmallNumber = 32,
    kFirstPositiveNumber = 247,
    kFirstNegativeNumber = 251,
    kLongNumber = 255,
};

constexpr int kEscapedOperatorCount = 39;
constexpr int kSmallNumberBias = 139;
constexpr int kSmallestTwoByteNumber = 108;

sToken ReadToken(cByteReader& in, bool inDict)
{
    const int first = in.U8();
    if (first == kShortNumber)
        return {in.I16(), false};
    // In a charstring, byte 29 is no number and falls through to the operators.
    if (first == kLongNumber || (first == kDictLongNumber && inDict))
        return {in.I32(), false};
    if (first == kEscape) {
        const int second = in.U8();
        if (second >= kEscapedOperatorCount)
            in.Fail();
        // Moving these codes up by 128 keeps them apart from the one-byte operators, which are
        // below 32: 12 34 becomes 162.
        return {Escaped(second), true};
    }
    if (first < kFirstSmallNumber)
        return {first, true};
    // One byte covers -107 to 107: 32 gives -107, 139 gives 0, and 246 gives 107.
    if (first < kFirstPositiveNumber)
        return {first - kSmallNumberBias, false};
    // Two bytes go on from there: 247 0 gives 108 and 250 255 gives 1131. The branch below mirrors
    // this, from -108 to -1131.
    if (first < kFirstNegativeNumber)
        return {(first - kFirstPositiveNumber) * 256 + in.U8() + kSmallestTwoByteNumber, false};
    return {-(first - kFirstNegativeNumber) * 256 - in.U8() - kSmallestTwoByteNumber, false};
}

} // namespace

std::optional<sToken> DecodeType1Token(cByteReader& in, bool inDict)
{
    const sToken token = ReadToken(in, inDict);
    return in.Ok() ? std::optional(token) : std::nullopt;
}

std::optional<sToken> DecodeType2Token(cByteReader& in)
{
    // Looked at before decoding, because the token no longer tells which form it had.
    const bool isFixedPoint = in.Peek() == kLongNumber;
    auto token = DecodeType1Token(in, false);
    if (token && isFixedPoint)
        token->value >>= 16;
    return token;
}

std::optional<float> ParseCffReal(cByteReader& in)
{
    constexpr std::string_view kMeanings[] = {"0", "1", "2", "3", "4",  "5", "6", "7",
                                              "8", "9", ".", "e", "e-", "?", "-"};
    constexpr size_t kLongestText = 19;
    std::string text;
    while (text.size() <= kLongestText && !in.AtEnd()) {
        const unsigned byte = in.U8();
        for (const unsigned nibble : {byte >> 4, byte & 0xF}) {
            // The bytes E1 A5 FF spell "-1.5" and end at the first F. Nibble 13 adds a question
            // mark, which stops the number parser early and so rejects the whole text.
            if (nibble < std::size(kMeanings)) {
                text += kMeanings[nibble];
                continue;
            }
            float value = 0;
            const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            const bool isWhole = error == std::errc() && stop == text.data() + text.size();
            return isWhole && text.size() <= kLongestText ? std::optional(value) : std::nullopt;
        }
    }
    return std::nullopt;
}
