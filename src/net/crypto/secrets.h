#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>
#include <type_traits>

using ByteSpan = std::span<const unsigned char>;
using WritableBytes = std::span<unsigned char>;

// As far as the shorter of the two goes.
inline void XorInto(WritableBytes target, ByteSpan other)
{
    std::ranges::transform(target, other, target.begin(), std::bit_xor());
}

// Zeroes key material in a way that the compiler may not drop.
inline void WipeBytes(WritableBytes bytes)
{
    if (!bytes.empty())
        explicit_bzero(bytes.data(), bytes.size());
}

// A plain value that is zeroed when it goes out of use.
template <typename T>
struct _wiped : T {
    static_assert(std::is_trivially_copyable_v<T>);
    _wiped() : T{} {}
    ~_wiped() { explicit_bzero(static_cast<T*>(this), sizeof(T)); }
};

// Takes the same time wherever the first difference lies.
inline bool EqualSecrets(ByteSpan a, ByteSpan b)
{
    if (a.size() != b.size())
        return false;
    volatile unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference = difference | (a[i] ^ b[i]);
    return difference == 0;
}
