#include "system/compression/z_decompress.h"

#include "system/io/mem_io_target.h"

#define ZLIB_CONST
#include <zlib.h>

namespace {

constexpr uint32_t kChunkSize = 65536;

uInt CutToZlibCount(uint64_t count)
{
    return static_cast<uInt>(std::min<uint64_t>(count, UINT32_MAX));
}

} // namespace

cZDecompress::cZDecompress() : m_stream(std::make_unique<z_stream>()) {}

cZDecompress::~cZDecompress()
{
    inflateEnd(m_stream.get());
}

bool cZDecompress::Decompress(const _typebuf<unsigned char>& input, _typebuf<unsigned char>& output)
{
    cZDecompress whole;
    whole.Init();
    return whole.Reset() && whole.InflateAll(input.Span(), output, OutputLimit()) != eOutcome::OverLimit;
}

void cZDecompress::Init()
{
    // zlib refuses, harmlessly, to end a stream that was never begun; after a failed start it refuses every call.
    inflateEnd(m_stream.get());
    *m_stream = {};
    inflateInit(m_stream.get());
    m_initialised = true;
}

void cZDecompress::EnsureInit()
{
    if (!m_initialised)
        Init();
}

bool cZDecompress::Reset()
{
    return inflateReset(m_stream.get()) == Z_OK;
}

bool cZDecompress::Step(const void* input, uint64_t& inputCount, void* output, uint64_t& outputSpace)
{
    EnsureInit();
    z_stream& stream = *m_stream;
    if (input) {
        stream.next_in = static_cast<const Bytef*>(input);
        stream.avail_in = CutToZlibCount(inputCount);
    } else if (stream.avail_in == 0) {
        inputCount = outputSpace = 0;
        return true;
    }
    stream.next_out = static_cast<Bytef*>(output);
    stream.avail_out = CutToZlibCount(outputSpace);

    const uInt offered = stream.avail_in, space = stream.avail_out;
    const int status = inflate(&stream, Z_FULL_FLUSH);
    inputCount = offered - stream.avail_in;
    outputSpace = space - stream.avail_out;
    return status == Z_OK || status == Z_STREAM_END;
}

bool cZDecompress::DecompressToBuffer(const void* input, uint32_t length, _typebuf<unsigned char>& output)
{
    EnsureInit();
    return InflateAll({static_cast<const unsigned char*>(input), length}, output, OutputLimit()) == eOutcome::Done;
}

cZDecompress::eOutcome cZDecompress::InflateAll(std::span<const unsigned char> input, _typebuf<unsigned char>& output,
                                                size_t limit)
{
    cMemIOTarget collector(kChunkSize);
    _typebuf<unsigned char> chunk(kChunkSize);
    z_stream& stream = *m_stream;
    stream.next_in = input.data();
    stream.avail_in = CutToZlibCount(input.size());

    // zlib may hold output back after it has taken the last input; Z_BUF_ERROR says that it has nothing more.
    int status = Z_OK;
    bool fits = true;
    while (status == Z_OK && fits) {
        stream.next_out = chunk.data;
        stream.avail_out = kChunkSize;
        status = inflate(&stream, Z_PARTIAL_FLUSH);
        const size_t produced = kChunkSize - stream.avail_out;
        const size_t room = limit - static_cast<size_t>(collector.GetSize());
        fits = collector.WriteExact(chunk.data, std::min(produced, room)) && produced <= room;
    }
    // The input may be the output, which is about to be replaced.
    stream.avail_in = 0;
    collector.CopyTo(output);

    if (!fits)
        return eOutcome::OverLimit;
    return status == Z_STREAM_END || status == Z_BUF_ERROR ? eOutcome::Done : eOutcome::Damaged;
}
