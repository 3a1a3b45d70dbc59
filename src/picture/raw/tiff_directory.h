#pragma once

#include "base/byte_reader.h"

#include <optional>
#include <vector>

// One entry of a TIFF directory. The getters give nothing for a value of another type or an index beyond the count.
struct sTiffEntry {
    int tag = 0;
    int type = 0;
    cByteReader values;
    uint64_t offset = 0; // of the values in the block

    std::optional<uint32_t> Unsigned(uint32_t index = 0) const;
    std::optional<double> Number(uint32_t index = 0) const;
    // Up to the first zero byte.
    std::optional<std::string_view> Text() const;
};

// The entries of a directory whose values lie inside the block. It borrows the block's bytes.
class cTiffDirectory
{
public:
    cTiffDirectory() = default;
    cTiffDirectory(const cByteReader& block, uint32_t offset);

    // An entry without values when the tag is missing.
    sTiffEntry operator[](int tag) const;
    // The offset of the directory that follows, or 0.
    uint32_t Next() const { return m_next; }

private:
    std::vector<sTiffEntry> m_entries;
    uint32_t m_next = 0;
};
