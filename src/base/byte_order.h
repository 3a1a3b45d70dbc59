#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

// Integers in memory of any alignment, in a given byte order. Nothing here checks a size: outside bytes go through
// `cByteReader`.

template <std::integral T>
constexpr T SwapBytes(T value)
{
    if constexpr (sizeof(T) == 1)
        return value;
    else if constexpr (sizeof(T) == 2)
        return static_cast<T>(__builtin_bswap16(static_cast<uint16_t>(value)));
    else if constexpr (sizeof(T) == 4)
        return static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(value)));
    else
        return static_cast<T>(__builtin_bswap64(static_cast<uint64_t>(value)));
}

template <std::integral T>
T LoadInteger(const void* source, std::endian order)
{
    T value;
    std::memcpy(&value, source, sizeof value);
    return order == std::endian::native ? value : SwapBytes(value);
}

template <std::integral T>
void StoreInteger(void* destination, T value, std::endian order)
{
    if (order != std::endian::native)
        value = SwapBytes(value);
    std::memcpy(destination, &value, sizeof value);
}
