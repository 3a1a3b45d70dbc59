// What must hold for any input. The buffers have their exact size, so that the address sanitiser sees an overrun.
#pragma once

#include "base/charset/code_page.h"

#include <algorithm>
#include <memory>
#include <span>

// Whether the count is the converter's result, and a smaller destination receives the start of the same text.
template <typename Out, typename In, typename Count, typename Convert>
bool ConvertsConsistently(std::span<const In> text, bool terminated, int codePage, int capacity, Count count,
                          Convert convert)
{
    const auto source = std::make_unique<In[]>(text.size() + terminated);
    std::ranges::copy(text, source.get());
    const int64_t length = terminated ? -1 : std::ssize(text);
    const int64_t size = count(source.get(), length, codePage);
    const auto whole = std::make_unique<Out[]>(static_cast<size_t>(size));
    const auto part = std::make_unique<Out[]>(capacity);
    const int64_t wholeCount = convert(source.get(), length, whole.get(), size, codePage);
    const int64_t partCount = convert(source.get(), length, part.get(), capacity, codePage);

    // Only the single-byte counts look past a zero that ends the conversion.
    const bool endsEarly = IsSingleByteCodePage(codePage) && std::ranges::count(text, 0) > 0;
    return (wholeCount == std::max<int64_t>(size - terminated, 0) || endsEarly) &&
           partCount <= std::min<int64_t>(capacity, wholeCount) &&
           std::equal(part.get(), part.get() + partCount, whole.get());
}

inline bool EveryFamilyConvertsConsistently(std::span<const char> bytes, int capacity)
{
    for (const int codePage : {65001, 1252, 37, 932, 936, 949, 950, 50221, 50227, 51932, 51936, 51949})
        for (const bool terminated : {false, true})
            if (!ConvertsConsistently<unsigned short>(bytes, terminated, codePage, capacity, CountWideUnits,
                                                      ConvertToWide))
                return false;
    return true;
}

inline bool EveryFamilyConvertsConsistently(std::span<const unsigned short> units, int capacity)
{
    for (const int codePage : {65001, 1252, 932})
        for (const bool terminated : {false, true})
            if (!ConvertsConsistently<char>(units, terminated, codePage, capacity, CountCodePageBytes, ConvertFromWide))
                return false;
    return true;
}
