/*
 * Inflates one fuzz input twice, at once with cZDecompress and through cZStream over a memory
 * file, and aborts when the two results differ in length or content.
 */
#include "system/compression/z_decompress.h"
#include "system/compression/z_stream.h"
#include "system/io/buf_wrapper_io.h"

#include <cstdlib>

// The stream must deliver just the bytes that whole-buffer inflation gets from the same raw deflate data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr uint32_t kDeclaredSize = 100000;

    // These two bytes are a zlib header, which the one-shot inflater gets and the stream does
    // without.
    std::vector<unsigned char> wrapped = {0x78, 0x9c};
    wrapped.insert(wrapped.end(), data, data + size);
    _typebuf<unsigned char> expected;
    cZDecompress inflater;
    inflater.SetOutputLimit(kDeclaredSize);
    inflater.DecompressToBuffer(wrapped.data(), wrapped.size(), expected);

    cBufWrapperIO source(data, size);
    cZStream stream;
    stream.Open(&source, kDeclaredSize, 4096, false);
    _typebuf<unsigned char> delivered(kDeclaredSize);
    if (!std::ranges::equal(delivered.Span().first(stream.Read(delivered.data, kDeclaredSize)), expected.Span()))
        std::abort();
    return 0;
}
