#include "system/compression/z_stream.h"

#define ZLIB_CONST
#include <zlib.h>

namespace {

constexpr uint32_t kInputPieceSize = 65536;

} // namespace

// One inflation from the beginning of the source.
struct cZStream::sRun {
    ~sRun() { inflateEnd(&inflater); }

    z_stream inflater{};
    _typebuf<unsigned char> input{kInputPieceSize};
    uint64_t sourceOffset = 0;
    uint64_t produced = 0;
};

uint32_t cBaseZStream::WindowBits() const
{
    return m_windowBits != 0 ? m_windowBits : MAX_WBITS;
}

int cBaseZStream::RunProducer()
{
    if (WindowBits() <= MAX_WBITS)
        RunDecoder(std::vector<unsigned char>(size_t{1} << WindowBits()).data());
    return 0;
}

bool cZStream::Open(cFileIOTarget* source, int64_t size, int64_t readBlock, bool owns, uint32_t windowBits)
{
    StopProducer();
    m_windowBits = windowBits;
    return SetSource(source, size, readBlock, owns);
}

std::unique_ptr<cFileIOTarget> cZStream::Clone(bool deep)
{
    auto clone = std::make_unique<cZStream>();
    CopySetupTo(clone.get(), deep);
    clone->m_windowBits = m_windowBits;
    return clone;
}

// Not inflateBack: that accepts some distances that reach before the first byte, and delivers what lies in the window.
bool cZStream::RunDecoder(unsigned char* window)
{
    sRun run;
    z_stream& inflater = run.inflater;
    if (inflateInit2(&inflater, -static_cast<int>(WindowBits())) != Z_OK)
        return false;

    // However it ends, the reader learns of it by the bytes that it gets.
    for (int status = Z_OK; status == Z_OK && !IsStopRequested();) {
        if (inflater.avail_in == 0)
            InflateInput(run);
        inflater.next_out = window;
        inflater.avail_out = 1u << WindowBits();
        status = inflate(&inflater, Z_NO_FLUSH);
        if (!InflateOutput(run, window, static_cast<uint32_t>(inflater.next_out - window)))
            break;
    }
    return true;
}

void cZStream::InflateInput(sRun& run)
{
    run.inflater.next_in = run.input.data;
    run.inflater.avail_in = ReadSourceAt(run.sourceOffset, run.input.data, kInputPieceSize);
    run.sourceOffset += run.inflater.avail_in;
}

bool cZStream::InflateOutput(sRun& run, const unsigned char* bytes, uint32_t length)
{
    const uint64_t offset = std::exchange(run.produced, run.produced + length);
    return length == 0 || DeliverOutput(offset, bytes, length, *this);
}
