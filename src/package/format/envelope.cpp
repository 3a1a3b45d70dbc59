/*
 * Packs a body behind a header with its sizes and SHA-256 digest, and unpacks it again. Reading
 * inflates piece by piece into a buffer sized from the header, while cTrailingDigest hashes the
 * part already filled; size and digest are compared at the end. Writing compresses everything in
 * memory before the first byte goes out, because the header in front needs the compressed size.
 */
#include "package/format/envelope.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "package/data_blocks.h"
#include "package/format/parallel_deflate.h"
#include "package/format/trailing_digest.h"
#include "system/threads/job.h"

#include <sys/mman.h>
#include <zlib.h>

namespace {

constexpr std::string_view kMagic = "PYXSOPKG";
constexpr uint8_t kFormatVersion = 1;
// 8 bytes of magic, 1 of version, two sizes of 4 and a digest of 32.
constexpr size_t kHeaderSize = 49;
constexpr uint64_t kGreatestDeflateRatio = 1032;
constexpr uint32_t kReadSize = 128 * 1024;

struct sHeader {
    uint32_t bodySize = 0;
    uint32_t compressedSize = 0;
    FileDigest digest{};
};

bool ReadHeader(cFileIOTarget& source, sHeader& header)
{
    std::array<unsigned char, kHeaderSize> bytes;
    if (!source.ReadExact(bytes.data(), bytes.size()))
        return false;
    cByteReader in(bytes);
    if (in.Text(kMagic.size()) != kMagic || in.U8() > kFormatVersion)
        return false;
    header.bodySize = in.U32();
    header.compressedSize = in.U32();
    in.Read(header.digest);
    // ReadEnvelope allocates bodySize bytes on the header's word, so the claim is bounded first:
    // 100 compressed bytes can stand for at most 103,200. The ratio's type makes the product 64
    // bits wide, so it can't overflow.
    return header.bodySize != 0 && header.compressedSize <= source.GetSize() - int64_t{kHeaderSize} &&
           header.bodySize <= header.compressedSize * kGreatestDeflateRatio;
}

bool WriteHeader(cFileIOTarget& target, const sHeader& header)
{
    cByteWriter out;
    out.Text(kMagic);
    out.U8(kFormatVersion);
    out.U32(header.bodySize);
    out.U32(header.compressedSize);
    out.Bytes(header.digest);
    return target.WriteExact(out.Span().data(), out.Size());
}

// Only a hint. It saves a page fault for each 4 KiB, and much of the work of every later fork.
void AskForHugePages(std::span<unsigned char> bytes)
{
    constexpr size_t kHugePageSize = 2 << 20;
    void* start = bytes.data();
    // std::align moves start up to a 2 MiB boundary and takes what it skipped off size. It gives
    // null when no whole huge page fits, and then nothing is asked for.
    if (size_t size = bytes.size(); std::align(kHugePageSize, kHugePageSize, start, size))
        madvise(start, size - size % kHugePageSize, MADV_HUGEPAGE);
}

class cBodyInflater
{
public:
    explicit cBodyInflater(std::span<unsigned char> body)
    {
        inflateInit(&m_stream);
        inflateValidate(&m_stream, false);
        m_stream.next_out = body.data();
        // The room is set once and not renewed, so a stream that holds more than the body's size
        // stops at the buffer's end.
        m_stream.avail_out = body.size();
    }
    ~cBodyInflater() { inflateEnd(&m_stream); }
    cBodyInflater(const cBodyInflater&) = delete;
    cBodyInflater& operator=(const cBodyInflater&) = delete;

    // What inflate says does not count: the size and the digest decide.
    void Feed(unsigned char* compressed, uint32_t count)
    {
        m_stream.next_in = compressed;
        m_stream.avail_in = count;
        inflate(&m_stream, Z_NO_FLUSH);
    }

    size_t InflatedSize() const { return m_stream.total_out; }

private:
    z_stream m_stream{};
};

FileDigest DigestOf(const cByteRuns& body)
{
    sSha256Ctx hash;
    Sha256Init(hash);
    for (const auto& run : body.Runs())
        Sha256Update(hash, run.bytes.data(), run.bytes.size());
    FileDigest digest;
    Sha256Final(hash, digest.data());
    return digest;
}

} // namespace

bool ReadEnvelope(cFileIOTarget& source, _typebuf<unsigned char>& body)
{
    sHeader header;
    if (!ReadHeader(source, header))
        return false;
    // The inflater and the digest both keep pointers into the body, so it must have its full size
    // before they are made.
    body.Resize(header.bodySize);
    AskForHugePages(body.Span());
    cBodyInflater inflater(body.Span());
    cTrailingDigest digest(body.Span());
    _typebuf<unsigned char> compressed(kReadSize);
    // The loop body sets count before the step subtracts it. 300 KiB are read as 128, 128 and 44.
    for (uint32_t left = header.compressedSize, count; left > 0; left -= count) {
        count = std::min(left, kReadSize);
        if (!source.ReadExact(compressed.data, count))
            return false;
        inflater.Feed(compressed.data, count);
        digest.SetFilledSize(inflater.InflatedSize());
    }
    // With a wrong size Finish is not called, and the destructor of digest stops its job.
    return inflater.InflatedSize() == header.bodySize && digest.Finish() == header.digest;
}

bool WriteEnvelope(cFileIOTarget& target, const cByteRuns& body)
{
    std::vector<std::vector<unsigned char>> parts;
    if (body.Size() > UINT32_MAX || !DeflateInParallel(body, GetProcessorCount(), parts))
        return false;
    uint64_t compressedSize = 0;
    for (const auto& part : parts)
        compressedSize += part.size();
    // Data that won't compress grows a little, so a body within the limit can still exceed it
    // here.
    if (compressedSize > UINT32_MAX)
        return false;

    const sHeader header{static_cast<uint32_t>(body.Size()), static_cast<uint32_t>(compressedSize), DigestOf(body)};
    return WriteHeader(target, header) &&
           std::ranges::all_of(parts, [&](const auto& part) { return target.WriteExact(part.data(), part.size()); });
}
