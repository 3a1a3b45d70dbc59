/*
 * Reads the input as text, then parses that text as an index and as mark-up. Only the error field
 * of the compile state is shared by the two parses.
 */
#include "fuzz/document.h"
#include "sidoc/markup/index_file.h"
#include "sidoc/markup/parser.h"
#include "sidoc/markup/source_file.h"
#include "system/io/buf_wrapper_io.h"

#include <cstdlib>

// A text file as an index and as mark-up. Mark-up that compiles must load.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cBufWrapperIO file(data, size);
    _guardchar<char> text;
    if (!ReadWholeTextFile(file, text))
        return 0;

    sSiDocCompileState state;
    _ordtree<cStrKey, int> langCodes;
    _ordtree<int, _guardchar<char>> entries;
    BuildLangCodeTable(langCodes);
    ParseSiDocIndex(langCodes, text.Text(), entries, state.error);

    // Input that fails to parse is fine. Only a successful parse followed by a failed load aborts.
    if (ParseSiDocSource(state, text.Text()) &&
        !ShowDocument(state.streams[state.language].Span(), state.fonts.bytes.Span(), state.links.bytes.Span(),
                      state.images.bytes.Span()))
        std::abort();
    return 0;
}
