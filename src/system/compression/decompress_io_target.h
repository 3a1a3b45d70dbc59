#pragma once

#include "base/buffers.h"
#include "system/io/file_io_target.h"

#include <mutex>

// The decoded bytes of a compressed source as a read-only stream, of which one read block is held at a time. Damage,
// and data shorter than the given size, end a read early and set the read error. One thread at a time may read.
class cDecompressIOTarget : public cFileIOTarget
{
public:
    // Closes the stream, then opens it on `size` decoded bytes and decodes the first block. With `owns` the source is
    // the stream's to delete, whatever the result.
    virtual bool SetSource(cFileIOTarget* source, int64_t size, int64_t readBlock, bool owns);

    int64_t GetSize() override { return m_size; }
    uint32_t Read(void* buffer, uint32_t count) override;
    bool HasReadError() override { return m_readFailed; }
    // An offset beyond the size goes to the size. Going back decodes again from the beginning.
    bool Seek(uint64_t offset) override;
    bool SeekFromEnd(uint64_t distance) override { return Seek(m_size - std::min(distance, m_size)); }
    bool SetSize(uint64_t) override { return false; }
    void Close() override;
    bool IsOpen() override { return m_source && m_size != 0; }

protected:
    // Decodes from `offset` on and gives the number of bytes that it has put into the buffer.
    virtual uint32_t FillBuffer(uint64_t offset, std::span<unsigned char> buffer) = 0;
    // Announces a fill at an offset before the last one.
    virtual bool Rewind(uint64_t offset) = 0;
    // Asked when SetSource is given no size.
    virtual bool DetectSize(cFileIOTarget& /*source*/, int64_t& /*size*/) { return false; }
    // Opens `other` on the same bytes, positioned at their end.
    virtual void CopySetupTo(cDecompressIOTarget* other, bool deep);

    // Any thread may call these while the stream is open.
    uint32_t ReadSourceAt(uint64_t offset, void* destination, uint32_t count);
    bool IsSourceOpen();

private:
    bool IsBuffered(uint64_t offset) const { return offset >= m_bufferStart && offset - m_bufferStart < m_validBytes; }
    void Attach(cFileIOTarget* source, uint64_t size, int64_t readBlock);

    _typebuf<unsigned char> m_buffer;
    uint32_t m_validBytes = 0;
    uint64_t m_bufferStart = 0;
    uint64_t m_position = 0;
    uint64_t m_size = 0;
    bool m_readFailed = false;

    cFileIOTarget* m_source = nullptr;
    std::unique_ptr<cFileIOTarget> m_ownedSource;
    // Shared with the clones, whose decoders may stand on the same source and so on the same position.
    std::shared_ptr<std::mutex> m_sourceLock = std::make_shared<std::mutex>();
};
