#pragma once

#include "system/compression/decompress.h"

// The LZW of GIF (false, minimum code size + 1, false) and of TIFF (true, 9, true).
class cLZWDecompress : public cDecompress
{
public:
    // A width outside 1 to 9 counts as 9. With `earlyChange` the codes grow wider one code sooner.
    cLZWDecompress(bool mostSignificantFirst, uint32_t initialWidth, bool earlyChange);

    eCompressionMethod GetMethod() const override { return eCompressionMethod::Lzw; }
    // True only when the end code was reached. An empty input leaves the output as it is.
    bool Decompress(const _typebuf<unsigned char>& input, _typebuf<unsigned char>& output) override;

private:
    bool m_mostSignificantFirst;
    uint32_t m_initialWidth;
    bool m_earlyChange;
};
