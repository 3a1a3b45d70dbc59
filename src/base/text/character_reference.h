#pragma once

#include "base/text/characters.h"

#include <span>

// A reference such as "&#233;" at the start of a text. Its length is 0 when there is none.
struct sCharacterReference {
    unsigned short unit = 0;
    size_t length = 0;
};

// Zero and numbers that one unit can't hold make no reference.
template <typename Char>
sCharacterReference ReadDecimalReference(std::span<const Char> text)
{
    if (text.size() < 2 || text[0] != '&' || text[1] != '#')
        return {};
    constexpr int kLargestUnit = 0xFFFF;
    int value = 0;
    size_t end = 2;
    for (; end < text.size() && IsDecimalDigit(text[end]) && value <= kLargestUnit; ++end)
        value = value * 10 + (text[end] - '0');
    if (end == text.size() || text[end] != ';' || value == 0 || value > kLargestUnit)
        return {};
    return {static_cast<unsigned short>(value), end + 1};
}
