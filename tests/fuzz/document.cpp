#include "fuzz/document.h"

// The input is tried as a whole document, and as its inflated contents: the font, link and picture tables, each after
// a size byte, and then the records.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cSiDocLoader().Load(data, size);

    cByteReader in(data, size);
    const auto fonts = in.Bytes(in.U8());
    const auto links = in.Bytes(in.U8());
    const auto images = in.Bytes(in.U8());
    ShowDocument(in.Rest(), fonts, links, images);
    return 0;
}
