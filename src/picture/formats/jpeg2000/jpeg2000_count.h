// Counting with the numbers of a codestream's headers, whose products may pass any range: they stop at the largest
// number.
#pragma once

#include <algorithm>
#include <cstdint>

inline uint64_t Product(uint64_t a, uint64_t b)
{
    uint64_t product;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

inline uint64_t Sum(uint64_t a, uint64_t b)
{
    uint64_t sum;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

inline uint64_t CeilDiv(uint64_t value, uint64_t divisor)
{
    return value / divisor + (value % divisor != 0);
}

// Of `length` samples from an unknown start, in steps of `step`: at most one more than they fill, and never more
// steps than samples.
inline uint64_t Steps(uint64_t length, uint64_t step)
{
    return length == 0 ? 0 : std::min(length, CeilDiv(length, step) + 1);
}

// The same in steps of 2^exponent.
inline uint64_t Spans(uint64_t length, int exponent)
{
    return exponent >= 64 ? std::min<uint64_t>(length, 1) : Steps(length, uint64_t(1) << exponent);
}
