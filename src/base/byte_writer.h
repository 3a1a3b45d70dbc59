#pragma once

#include "base/buffers.h"
#include "base/byte_order.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// Builds in memory the bytes that a `cByteReader` reads.
class cByteWriter
{
public:
    explicit cByteWriter(std::endian order = std::endian::little) : m_order(order) {}

    size_t Size() const { return m_bytes.size(); }
    std::span<const unsigned char> Span() const { return m_bytes; }
    // Hands over the bytes and starts anew.
    std::vector<unsigned char> Release() { return std::exchange(m_bytes, {}); }

    template <std::integral T>
    void Integer(T value, std::endian order)
    {
        StoreInteger(Extend(sizeof value).data(), value, order);
    }
    void U8(uint8_t value) { m_bytes.push_back(value); }
    void U16(uint16_t value) { Integer(value, m_order); }
    void U24(uint32_t value)
    {
        for (int i = 0; i < 3; ++i)
            U8(static_cast<uint8_t>(value >> 8 * (m_order == std::endian::big ? 2 - i : i)));
    }
    void U32(uint32_t value) { Integer(value, m_order); }
    void U64(uint64_t value) { Integer(value, m_order); }
    void I16(int16_t value) { Integer(value, m_order); }
    void I32(int32_t value) { Integer(value, m_order); }
    void I64(int64_t value) { Integer(value, m_order); }

    // The source must not lie in this writer.
    void Bytes(std::span<const unsigned char> bytes) { std::ranges::copy(bytes, Extend(bytes.size()).begin()); }
    void Text(std::string_view text) { std::ranges::copy(text, Extend(text.size()).begin()); }
    // Appends zeros and gives them for filling, until the next write.
    std::span<unsigned char> Extend(size_t count);

    // Overwrite a number written earlier, such as a size known only afterwards. A position outside throws.
    void PatchU16(size_t position, uint16_t value) { StoreInteger(Written(position, sizeof value), value, m_order); }
    void PatchU32(size_t position, uint32_t value) { StoreInteger(Written(position, sizeof value), value, m_order); }
    void PatchU64(size_t position, uint64_t value) { StoreInteger(Written(position, sizeof value), value, m_order); }

private:
    unsigned char* Written(size_t position, size_t count);

    std::vector<unsigned char> m_bytes;
    std::endian m_order;
};
