#include "package/data_blocks.h"

#include "package/format/raw_deflater.h"
#include "system/compression/z_stream.h"
#include "system/io/buf_wrapper_io.h"

namespace {

constexpr uint32_t kPieceSize = 65536;
constexpr int64_t kInflateReadSize = 4096;

FileDigest DigestOf(std::span<const unsigned char> bytes)
{
    FileDigest digest;
    Sha256Digest(bytes.data(), digest.data(), bytes.size());
    return digest;
}

bool IsEmptyFile(const sVUZUVDataBlock& block)
{
    return block.uncompressedSize == 0 && block.stored.size() == 1 && block.digest == DigestOf({});
}

// False also for a file that has shrunk or grown since its size was taken.
bool ReadWholeSource(cFileIOTarget& source, _typebuf<unsigned char>& bytes)
{
    const int64_t size = source.GetSize();
    if (size < 0 || size > UINT32_MAX || !source.Seek(0))
        return false;
    bytes.Resize(size);
    for (std::span<unsigned char> rest = bytes.Span(); !rest.empty();) {
        const uint32_t count = source.Read(rest.data(), rest.size());
        if (count == 0)
            return false;
        rest = rest.subspan(count);
    }
    unsigned char extra;
    return source.Read(&extra, 1) == 0 && !source.HasReadError();
}

bool Compress(sVUZUVDataBlock& block)
{
    cRawDeflater deflater;
    std::vector<unsigned char> compressed;
    std::span<const unsigned char> rest = block.owned.Span();
    for (; rest.size() >= kPieceSize; rest = rest.subspan(kPieceSize))
        if (!deflater.Deflate(rest.first(kPieceSize), Z_PARTIAL_FLUSH, compressed))
            return false;
    if (!deflater.Deflate(rest, Z_FINISH, compressed))
        return false;
    block.uncompressedSize = block.owned.Size();
    block.owned.Assign(compressed);
    return true;
}

} // namespace

int AppendBlock(sVUZUVBlockList& blocks, cFileIOTarget* source, bool compress)
{
    sVUZUVDataBlock block;
    if (!source || !ReadWholeSource(*source, block.owned))
        return -1;
    block.digest = DigestOf(block.owned.Span());
    if (block.owned.IsEmpty())
        block.owned.ResizeZeroed(1);
    else if (compress && !Compress(block))
        return -1;
    block.stored = block.owned.Span();
    blocks.push_back(std::move(block));
    return static_cast<int>(blocks.size() - 1);
}

std::unique_ptr<cFileIOTarget> OpenBlock(const sVUZUVBlockList& blocks, uint32_t index)
{
    if (index >= blocks.size() || blocks[index].stored.empty())
        return nullptr;
    const sVUZUVDataBlock& block = blocks[index];
    auto stored = std::make_unique<cBufWrapperIO>(IsEmptyFile(block) ? block.stored.first(0) : block.stored);
    if (block.uncompressedSize == 0)
        return stored;

    auto inflated = std::make_unique<cZStream>();
    if (!inflated->Open(stored.release(), block.uncompressedSize, kInflateReadSize, true))
        return nullptr;
    return inflated;
}

uint64_t GetBlockSize(const sVUZUVBlockList& blocks, uint32_t index)
{
    if (index >= blocks.size() || IsEmptyFile(blocks[index]))
        return 0;
    const sVUZUVDataBlock& block = blocks[index];
    return block.uncompressedSize != 0 ? block.uncompressedSize : block.stored.size();
}

bool GetBlockDigest(const sVUZUVBlockList& blocks, uint32_t index, FileDigest& digest)
{
    if (index >= blocks.size())
        return false;
    digest = blocks[index].digest;
    return true;
}

bool DigestStream(cFileIOTarget* source, FileDigest& digest)
{
    if (!source)
        return false;
    _typebuf<unsigned char> piece(kPieceSize);
    sSha256Ctx hash;
    Sha256Init(hash);
    while (const uint32_t count = source->Read(piece.data, kPieceSize))
        Sha256Update(hash, piece.data, count);
    Sha256Final(hash, digest.data());
    return !source->HasReadError();
}
