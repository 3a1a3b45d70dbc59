#pragma once

#include "base/buffers.h"

#include <algorithm>
#include <cstdint>

enum class eCompressionMethod : uint32_t { None = 0, Lzw = 1, Deflate = 2 };

// Decodes a whole compressed buffer at once. One thread at a time may use a decompressor.
class cDecompress
{
public:
    static constexpr size_t kDefaultOutputLimit = 256 << 20;

    virtual ~cDecompress() = default;

    virtual eCompressionMethod GetMethod() const { return eCompressionMethod::None; }
    // Replaces the output, which may be the input itself, by the bytes decoded before the end or any damage.
    virtual bool Decompress(const _typebuf<unsigned char>& input, _typebuf<unsigned char>& output) = 0;

    // A few outside bytes can stand for gigabytes, so give the size that you expect; without it the limit is
    // kDefaultOutputLimit. Data that holds more is cut to the limit and gives false.
    void SetOutputLimit(uint64_t limit) { m_outputLimit = static_cast<size_t>(std::min(limit, kLargestOutput)); }

protected:
    size_t OutputLimit() const { return m_outputLimit; }

private:
    static constexpr uint64_t kLargestOutput = std::min<uint64_t>(UINT32_MAX, PTRDIFF_MAX - 1);

    size_t m_outputLimit = kDefaultOutputLimit;
};
