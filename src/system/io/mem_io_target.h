#pragma once

#include "base/buffers.h"
#include "base/ordtree.h"
#include "system/io/file_io_target.h"

// A growable stream in memory. Its bytes live in blocks, so growing moves nothing, and a region that was never written
// costs nothing and reads as zeros.
class cMemIOTarget : public cFileIOTarget
{
public:
    static constexpr int64_t kDefaultBlockSize = 65536;

    // A block size below 128 or above 2^31 - 1 gives the default.
    explicit cMemIOTarget(int64_t blockSize = kDefaultBlockSize);

    int64_t GetSize() override { return m_size; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    // An offset beyond the end goes to the end and gives false.
    bool Seek(uint64_t offset) override;
    bool SeekFromEnd(uint64_t distance) override { return SeekBackFromSize(distance); }
    bool SetSize(uint64_t length) override;
    // Empties the target, which stays usable.
    void Close() override { SetSize(0); }
    bool IsOpen() override { return true; }
    // A copy that stands at its end.
    std::unique_ptr<cFileIOTarget> Clone(bool deep) override;
    eTargetKind GetKind() override { return eTargetKind::Memory; }

    // The whole contents in one piece; the position is not used.
    bool CopyTo(_typebuf<unsigned char>& out);
    // Replaces the contents and goes to position 0.
    bool Assign(const void* data, int64_t length);
    // Writes the target's own bytes [offset, offset + length) at the position, and gives their count.
    uint64_t CopyRangeToPosition(uint64_t offset, uint64_t length);

private:
    unsigned char* FindBlock(uint64_t number);
    unsigned char* FindOrAddBlock(uint64_t number);
    void ReadAt(uint64_t offset, unsigned char* out, size_t count);
    void WriteBytes(const unsigned char* bytes, size_t count);

    // Every byte of a block that lies at or beyond the size is zero.
    _ordtree<uint64_t, _typebuf<unsigned char>> m_blocks;
    const uint32_t m_blockSize;
    uint64_t m_size = 0;
    uint64_t m_position = 0;

    // The block used last, which spares runs of small transfers the lookup.
    unsigned char* m_recentBlock = nullptr;
    uint64_t m_recentNumber = 0;
};
