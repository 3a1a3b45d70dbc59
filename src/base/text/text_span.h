#pragma once

#include "base/text/text_functions.h"

#include <algorithm>
#include <span>

// The elements that a text and a length name. -1 reaches to the terminator; null and other negative lengths name none.
template <typename Char>
std::span<const Char> TextSpan(const Char* text, int64_t length = -1)
{
    return {text, static_cast<size_t>(std::max<int64_t>(TextLength(text, length), 0))};
}

// The number of elements before the terminator, looking at no more than `limit` of them.
template <typename Char>
int64_t LengthWithin(const Char* text, int64_t limit)
{
    int64_t length = 0;
    while (length < limit && text[length])
        ++length;
    return length;
}
