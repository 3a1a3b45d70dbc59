#pragma once

#include "system/compression/arch_decompress.h"

// Supplies the window that zlib decodes into.
class cBaseZStream : public cCBBasedArchStream
{
protected:
    int RunProducer() override;

    uint32_t WindowBits() const;

    uint32_t m_windowBits = 0; // 0 stands for the largest
};

// The decoded bytes of a raw deflate stream (RFC 1951).
class cZStream final : public cBaseZStream
{
public:
    ~cZStream() override { StopProducer(); }

    // As SetSource. The window bits are 8 to 15, or 0 for 15.
    bool Open(cFileIOTarget* source, int64_t size, int64_t readBlock, bool owns, uint32_t windowBits = 0);
    // The clone stands at the end, and decodes nothing until it is positioned.
    std::unique_ptr<cFileIOTarget> Clone(bool deep) override;

private:
    struct sRun;

    bool RunDecoder(unsigned char* window) override;
    void InflateInput(sRun& run);
    bool InflateOutput(sRun& run, const unsigned char* bytes, uint32_t length);
};
