// UTF-16 texts in the form that tests can compare and print.
#pragma once

#include "base/charset/code_page.h"

#include <string>
#include <vector>

using Units = std::vector<unsigned short>;

inline Units UnitsOf(std::u16string_view text)
{
    return {text.begin(), text.end()};
}

inline Units UnitsOf(const unsigned short* text)
{
    Units units;
    while (*text)
        units.push_back(*text++);
    return units;
}

// Terminated, one unit for each byte.
inline Units Widened(std::string_view ascii)
{
    Units units(ascii.begin(), ascii.end());
    units.push_back(0);
    return units;
}

inline Units UnitsOfUtf16Le(std::string_view bytes)
{
    Units units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return units;
}

// Counts first and converts into exactly that room, as callers do.
inline Units Decoded(std::string_view bytes, int codePage)
{
    Units units(static_cast<size_t>(CountWideUnits(bytes.data(), std::ssize(bytes), codePage)));
    units.resize(
        static_cast<size_t>(ConvertToWide(bytes.data(), std::ssize(bytes), units.data(), std::ssize(units), codePage)));
    return units;
}

inline std::string Encoded(const Units& units, int codePage)
{
    std::vector<char> bytes(static_cast<size_t>(CountCodePageBytes(units.data(), std::ssize(units), codePage)));
    const int64_t count = ConvertFromWide(units.data(), std::ssize(units), bytes.data(), std::ssize(bytes), codePage);
    return {bytes.begin(), bytes.begin() + count};
}
