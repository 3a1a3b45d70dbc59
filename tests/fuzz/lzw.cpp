/*
 * Decompresses the same input twice, in full and under an output limit, and aborts unless the
 * second result is a prefix of the first.
 */
#include "system/compression/lzw_decompress.h"

#include "base/byte_reader.h"

#include <cstdlib>

// A limit must only cut the output.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cByteReader in(data, size);
    const uint8_t variant = in.U8();
    const uint16_t limit = in.U16();
    const _typebuf<unsigned char> input(in.Rest());
    // Bits 0 and 1 are flags and bits 2 to 5 a number: 0x27 gives true, 9, true.
    cLZWDecompress decoder(variant & 1, variant >> 2 & 15, variant & 2);

    _typebuf<unsigned char> whole, cut;
    decoder.Decompress(input, whole);
    decoder.SetOutputLimit(limit);
    decoder.Decompress(input, cut);
    if (!std::ranges::equal(cut.Span(), whole.Span().first(std::min<size_t>(limit, whole.Size()))))
        std::abort();
    return 0;
}
