#pragma once

#include <bit>
#include <span>

// Views an embedded resource as the constant records that its generator wrote, in little-endian order.
template <typename Record>
std::span<const Record> EmbeddedTable(std::span<const unsigned char> bytes)
{
    static_assert(std::endian::native == std::endian::little);
    return {reinterpret_cast<const Record*>(bytes.data()), bytes.size() / sizeof(Record)};
}
