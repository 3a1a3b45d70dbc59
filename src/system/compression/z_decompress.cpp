#include "system/compression/z_decompress.h"

#include <algorithm>
#include <vector>

#define ZLIB_CONST
#include <zlib.h>

namespace {

constexpr uint32_t kChunkSize = 65536;

constexpr size_t kLargestPiece = 16 << 20;

// Each piece is freed once it is copied, so the output is held about once.
void JoinPieces(std::vector<_typebuf<unsigned char>>& pieces, size_t lastUsed, size_t total,
                _typebuf<unsigned char>& output)
{
    _typebuf<unsigned char> joined(static_cast<int64_t>(total));
    size_t done = 0;
    for (size_t index = 0; index < pieces.size(); ++index) {
        const size_t used = index + 1 == pieces.size() ? lastUsed : pieces[index].Size();
        const size_t count = std::min(used, total - done);
        std::copy_n(pieces[index].data, count, joined.data + done);
        done += count;
        pieces[index].Free();
    }
    output = std::move(joined);
}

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
    z_stream& stream = *m_stream;
    stream.next_in = input.data();
    stream.avail_in = CutToZlibCount(input.size());

    // Into pieces that grow, so that nothing is copied until the one copy into the output.
    std::vector<_typebuf<unsigned char>> pieces;
    size_t total = 0, lastUsed = 0;
    // zlib may hold output back after it has taken the last input; Z_BUF_ERROR says that it has nothing more.
    int status = Z_OK;
    while (status == Z_OK && total <= limit) {
        if (pieces.empty() || lastUsed == pieces.back().Size()) {
            const size_t size = pieces.empty() ? kChunkSize : std::min(2 * pieces.back().Size(), kLargestPiece);
            pieces.emplace_back(static_cast<int64_t>(std::min(size, limit - total + 1)));
            lastUsed = 0;
        }
        _typebuf<unsigned char>& piece = pieces.back();
        stream.next_out = piece.data + lastUsed;
        stream.avail_out = CutToZlibCount(piece.Size() - lastUsed);
        const uInt space = stream.avail_out;
        status = inflate(&stream, Z_PARTIAL_FLUSH);
        lastUsed += space - stream.avail_out;
        total += space - stream.avail_out;
    }
    // The input may be the output, which is about to be replaced.
    stream.avail_in = 0;
    const bool fits = total <= limit;
    JoinPieces(pieces, lastUsed, std::min(total, limit), output);

    if (!fits)
        return eOutcome::OverLimit;
    return status == Z_STREAM_END || status == Z_BUF_ERROR ? eOutcome::Done : eOutcome::Damaged;
}
