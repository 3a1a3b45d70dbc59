#pragma once

#include <algorithm>
#include <cstddef>

// The units of a UTF-16 literal as `unsigned short`, which a `char16_t` array may not be read as.
template <size_t N>
struct _wideliteral {
    consteval _wideliteral(const char16_t (&text)[N]) { std::copy_n(text, N, units); }

    unsigned short units[N]{};
};

// u"text"_w is a constant zero-terminated UTF-16 text that lives as long as the program.
template <_wideliteral literal>
constexpr const unsigned short* operator""_w()
{
    return literal.units;
}
