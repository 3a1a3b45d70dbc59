// The input is cut into pieces of a fixed size. Each is compressed on its own, primed with the window before it, and
// ends on a byte boundary, so that the results can be joined as they are.
#include "package/format/parallel_deflate.h"

#include "base/byte_writer.h"
#include "package/format/raw_deflater.h"
#include "system/threads/cancellation.h"
#include "system/threads/job.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <new>

namespace {

constexpr size_t kPieceSize = 256 * 1024;
// Deflate with the largest window, at the best compression.
constexpr unsigned char kZlibHeader[] = {0x78, 0xDA};

struct sPiece {
    std::vector<unsigned char> compressed;
    uLong checksum = 0;
    size_t size = 0;
    bool done = false;
};

class cPieceQueue
{
public:
    explicit cPieceQueue(const cByteRuns& input)
        : m_input(input), m_pieces((input.Size() + kPieceSize - 1) / kPieceSize)
    {}

    size_t Count() const { return m_pieces.size(); }

    // Any number of threads may call this at once. Memory that runs out on any of them ends the work of all, and the
    // stream is then not taken but out of memory, as it would be on one thread.
    void CompressRemaining()
    {
        try {
            for (size_t index; !m_outOfMemory && (index = m_next++) < Count();)
                Compress(m_pieces[index], uint64_t{index} * kPieceSize);
        } catch (const std::bad_alloc&) {
            m_outOfMemory = true;
        }
    }

    bool TakeStream(std::vector<std::vector<unsigned char>>& parts)
    {
        if (m_outOfMemory)
            throw std::bad_alloc();
        parts.assign(1, {std::begin(kZlibHeader), std::end(kZlibHeader)});
        uLong checksum = adler32(0, nullptr, 0);
        for (sPiece& piece : m_pieces) {
            if (!piece.done)
                return false;
            checksum = adler32_combine(checksum, piece.checksum, piece.size);
            parts.push_back(std::move(piece.compressed));
        }
        cByteWriter trailer(std::endian::big);
        trailer.U32(checksum);
        parts.push_back(trailer.Release());
        return true;
    }

private:
    void Compress(sPiece& piece, uint64_t start) const
    {
        const size_t historySize = std::min<uint64_t>(start, cRawDeflater::kWindowSize);
        piece.size = std::min<uint64_t>(m_input.Size() - start, kPieceSize);
        const std::vector<unsigned char> bytes = m_input.Copy(start - historySize, historySize + piece.size);
        const auto own = std::span(bytes).last(piece.size);
        const bool isLast = start + piece.size == m_input.Size();

        cRawDeflater deflater;
        piece.checksum = adler32(adler32(0, nullptr, 0), own.data(), own.size());
        piece.done = deflater.Prime(std::span(bytes).first(historySize)) &&
                     deflater.Deflate(own, isLast ? Z_FINISH : Z_SYNC_FLUSH, piece.compressed);
    }

    const cByteRuns& m_input;
    std::vector<sPiece> m_pieces;
    std::atomic<size_t> m_next = 0;
    std::atomic<bool> m_outOfMemory = false;
};

class cDeflateJob : public cJob
{
public:
    explicit cDeflateJob(cPieceQueue& queue) : m_queue(queue) {}
    ~cDeflateJob() override { StopAndJoin(); }

private:
    int Run() override
    {
        const cNoCancellation finishThePiece;
        m_queue.CompressRemaining();
        return 0;
    }

    cPieceQueue& m_queue;
};

// The calling thread works too, so a job that can't be started only costs time.
void CompressAll(cPieceQueue& queue, size_t threads)
{
    std::deque<cDeflateJob> jobs;
    while (jobs.size() + 1 < threads)
        jobs.emplace_back(queue).Start();
    queue.CompressRemaining();
}

} // namespace

bool DeflateInParallel(const cByteRuns& input, long threads, std::vector<std::vector<unsigned char>>& parts)
{
    // Each thread takes about a megabyte, and 16 MiB of address space for its stack.
    constexpr long kMostThreads = 24;
    cPieceQueue queue(input);
    CompressAll(queue, std::min<size_t>(std::clamp(threads, 1L, kMostThreads), queue.Count()));
    return queue.TakeStream(parts);
}
