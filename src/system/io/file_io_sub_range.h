#pragma once

#include "system/io/inner_target.h"

// A window of another target as a stream of its own. Every transfer positions the parent first, so any number of
// windows can take turns on one parent, on one thread.
class cFileIOSubRange : public cFileIOTarget
{
public:
    static constexpr uint64_t kToEnd = UINT64_MAX;

    cFileIOSubRange() = default;
    cFileIOSubRange(cFileIOTarget* parent, uint64_t offset, uint64_t length) { SetRange(parent, offset, length); }

    // Both cut the range to the parent's size and give IsOpen.
    bool SetRange(cFileIOTarget* parent, uint64_t offset, uint64_t length);
    bool SetRangeOwned(std::unique_ptr<cFileIOTarget> parent, uint64_t offset, uint64_t length);

    int64_t GetSize() override { return m_length; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    bool HasReadError() override { return m_parent && m_parent->HasReadError(); }
    bool Seek(uint64_t offset) override;
    bool SeekFromEnd(uint64_t distance) override { return SeekBackFromSize(distance); }
    bool SetSize(uint64_t) override { return false; }
    void Close() override {}
    bool IsOpen() override { return m_length != 0; }
    std::unique_ptr<cFileIOTarget> Clone(bool deep) override;

private:
    bool PlaceWindow(uint64_t offset, uint64_t length);
    uint32_t PrepareTransfer(uint32_t count);

    cInnerTarget m_parent;
    uint64_t m_offset = 0;
    uint64_t m_length = 0; // 0 without a parent
    uint64_t m_position = 0;
};
