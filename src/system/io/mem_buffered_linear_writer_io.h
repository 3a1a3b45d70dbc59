#pragma once

#include "system/io/inner_target.h"

#include <vector>

// Collects small sequential writes and passes them on a buffer at a time. Close and the destructor can't report a
// failure: call Flush to learn whether everything was written.
class cMemBufferedLinearWriterIO : public cFileIOTarget
{
public:
    cMemBufferedLinearWriterIO() = default;
    cMemBufferedLinearWriterIO(cFileIOTarget* inner, int64_t capacity) { Attach(inner, capacity); }
    ~cMemBufferedLinearWriterIO() override;

    // Both start at position 0; false without an inner target or a capacity.
    bool Attach(cFileIOTarget* inner, int64_t capacity);
    bool AttachOwned(std::unique_ptr<cFileIOTarget> inner, int64_t capacity);

    // On failure the bytes that the inner target did not take stay pending.
    bool Flush();

    int64_t GetSize() override { return m_inner ? m_inner->GetSize() + m_pending.size() : 0; }
    uint32_t Read(void*, uint32_t) override { return 0; }
    uint32_t Write(const void* buffer, uint32_t count) override;
    bool Seek(uint64_t offset) override { return Flush() && m_inner->Seek(offset); }
    bool SeekFromEnd(uint64_t) override { return false; }
    bool SetSize(uint64_t) override { return false; }
    void Close() override { Attach(nullptr, 0); }
    bool IsOpen() override { return m_inner && m_inner->IsOpen(); }
    std::unique_ptr<cFileIOTarget> Clone(bool deep) override;

private:
    bool StartBuffering(int64_t capacity);
    bool PassPendingOn();

    cInnerTarget m_inner;
    std::vector<unsigned char> m_pending;
    uint32_t m_capacity = 0;
};
