#pragma once

#include "system/io/inner_target.h"
#include "system/threads/critical_section.h"

#include <vector>

// A read-ahead buffer in front of another target; writes go straight through. Any thread may use it, as long as nobody
// else uses the inner target meanwhile.
class cMemBufferedIO : public cFileIOTarget
{
public:
    cMemBufferedIO() = default;
    cMemBufferedIO(cFileIOTarget* inner, int64_t capacity) { Attach(inner, capacity); }

    // Both start at position 0; false without an inner target or a capacity.
    bool Attach(cFileIOTarget* inner, int64_t capacity);
    bool AttachOwned(std::unique_ptr<cFileIOTarget> inner, int64_t capacity);

    // The size that the inner target had when it was attached.
    int64_t GetSize() override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    bool HasReadError() override;
    bool Seek(uint64_t offset) override;
    bool SeekFromEnd(uint64_t distance) override;
    bool SetSize(uint64_t length) override;
    void Close() override { Attach(nullptr, 0); }
    bool IsOpen() override;
    std::unique_ptr<cFileIOTarget> Clone(bool deep) override;

private:
    bool StartBuffering(int64_t capacity);
    uint32_t TakeBuffered(unsigned char* out, uint32_t count);
    uint32_t ReadInner(unsigned char* out, uint32_t count);

    cCriticalSection m_lock;
    cInnerTarget m_inner;
    int64_t m_innerSize = 0;
    uint64_t m_position = 0;

    // Holds the inner target's bytes [m_bufferStart, m_bufferStart + m_filled).
    std::vector<unsigned char> m_buffer;
    uint64_t m_bufferStart = 0;
    uint32_t m_filled = 0;
};
