#include "system/compression/z_stream.h"

#define ZLIB_CONST
#include <zlib.h>

namespace {

constexpr uint32_t kInputPieceSize = 65536;
constexpr int kGoOn = 0, kStop = 1;

} // namespace

// One inflation from the beginning of the source.
struct cZStream::sRun {
    explicit sRun(cZStream& owner) : stream(owner) {}
    ~sRun() { inflateBackEnd(&inflater); }

    cZStream& stream;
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

bool cZStream::RunDecoder(unsigned char* window)
{
    sRun run(*this);
    if (inflateBackInit(&run.inflater, static_cast<int>(WindowBits()), window) != Z_OK)
        return false;
    // However it ends, the reader learns of it by the bytes that it gets.
    inflateBack(&run.inflater, InflateInput, &run, InflateOutput, &run);
    return true;
}

unsigned cZStream::InflateInput(void* descriptor, const unsigned char** bytes)
{
    sRun& run = *static_cast<sRun*>(descriptor);
    *bytes = run.input.data;
    if (run.stream.IsStopRequested())
        return 0;
    const uint32_t count = run.stream.ReadSourceAt(run.sourceOffset, run.input.data, kInputPieceSize);
    run.sourceOffset += count;
    return count;
}

int cZStream::InflateOutput(void* descriptor, unsigned char* bytes, unsigned length)
{
    sRun& run = *static_cast<sRun*>(descriptor);
    const uint64_t offset = std::exchange(run.produced, run.produced + length);
    return DeliverOutput(offset, bytes, length, run.stream) ? kGoOn : kStop;
}
