#pragma once

#include <span>
#include <vector>
#include <zlib.h>

// Makes a raw deflate stream (RFC 1951) at the best compression. One thread uses it at a time.
class cRawDeflater
{
public:
    static constexpr size_t kWindowSize = size_t{1} << MAX_WBITS;

    cRawDeflater();
    ~cRawDeflater() { deflateEnd(&m_stream); }
    cRawDeflater(const cRawDeflater&) = delete;
    cRawDeflater& operator=(const cRawDeflater&) = delete;

    // Before the first input: the bytes that the inflater will have seen last, for matches to point into.
    bool Prime(std::span<const unsigned char> history);
    // Takes all of the input and appends to the output. `flush` is zlib's.
    bool Deflate(std::span<const unsigned char> input, int flush, std::vector<unsigned char>& output);

private:
    z_stream m_stream{};
};
