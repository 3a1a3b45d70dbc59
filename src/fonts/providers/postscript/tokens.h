// The numbers and operators of charstrings and of CFF's DICT data. The readers are big-endian.
#pragma once

#include "base/byte_reader.h"

#include <optional>

// The code of an operator that follows the escape byte.
constexpr int Escaped(int number)
{
    return 128 + number;
}

struct sToken {
    int32_t value;
    bool isOperator;
};

// Nothing for a token that is cut or invalid.
std::optional<sToken> DecodeType1Token(cByteReader& in, bool inDict);
// Of a fixed-point number only the integer part is kept.
std::optional<sToken> DecodeType2Token(cByteReader& in);

// A DICT's real number, which is this operator followed by nibbles.
inline constexpr int kRealNumberOperator = 30;
std::optional<float> ParseCffReal(cByteReader& in);
