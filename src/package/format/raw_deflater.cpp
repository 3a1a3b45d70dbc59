#include "package/format/raw_deflater.h"

#include <new>

namespace {

constexpr int kMemoryLevel = 8;

} // namespace

// A stream that could not be set up for want of memory throws std::bad_alloc, as any other allocation; one that could
// not be set up otherwise fails every later call.
cRawDeflater::cRawDeflater()
{
    if (deflateInit2(&m_stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) ==
        Z_MEM_ERROR)
        throw std::bad_alloc();
}

bool cRawDeflater::Prime(std::span<const unsigned char> history)
{
    return history.empty() || deflateSetDictionary(&m_stream, history.data(), history.size()) == Z_OK;
}

bool cRawDeflater::Deflate(std::span<const unsigned char> input, int flush, std::vector<unsigned char>& output)
{
    // The bound leaves out the marker of a flush, and the bits that the call before has left over.
    constexpr size_t kFlushRoom = 64;
    std::vector<unsigned char> room(deflateBound(&m_stream, input.size()) + kFlushRoom);
    m_stream.next_in = const_cast<unsigned char*>(input.data());
    m_stream.avail_in = input.size();
    m_stream.next_out = room.data();
    m_stream.avail_out = room.size();
    if (deflate(&m_stream, flush) != (flush == Z_FINISH ? Z_STREAM_END : Z_OK) || m_stream.avail_out == 0)
        return false;
    output.insert(output.end(), room.data(), m_stream.next_out);
    return true;
}
