// Language files. The input is also tried as the records of a file, since no mutation gets past the stream's checksum.
#include "lang/lang_file.h"
#include "base/byte_writer.h"

#include <cstdlib>
#include <zlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cLangStringSet set;
    set.LoadFile({data, size});

    cByteWriter records;
    records.Text("WISPLANG");
    records.Bytes({data, size});
    cByteWriter block;
    block.U32(static_cast<uint32_t>(records.Size()));
    uLongf packedSize = compressBound(records.Size());
    compress2(block.Extend(packedSize).data(), &packedSize, records.Span().data(), records.Size(), Z_NO_COMPRESSION);

    _typebuf<unsigned char> written;
    if (set.ParseBlock(block.Span()) && !(BuildLangFile("FUZZ", set, written) && set.LoadFile(written.Span())))
        std::abort();
    return 0;
}
