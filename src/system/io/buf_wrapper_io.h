#pragma once

#include "system/io/file_io_target.h"

#include <span>

// A caller's block of memory as a stream that never grows. The block must outlive the wrapper and its clones.
class cBufWrapperIO : public cFileIOTarget
{
public:
    cBufWrapperIO() = default;
    cBufWrapperIO(const void* buffer, int64_t size, bool writable = false) { Attach(buffer, size, writable); }
    explicit cBufWrapperIO(std::span<const unsigned char> bytes) : cBufWrapperIO(bytes.data(), bytes.size()) {}

    bool Attach(const void* buffer, int64_t size, bool writable = false);

    int64_t GetSize() override { return m_size; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    bool Seek(uint64_t offset) override;
    bool SeekFromEnd(uint64_t distance) override { return SeekBackFromSize(distance); }
    bool SetSize(uint64_t length) override { return length == m_size; }
    void Close() override { Attach(nullptr, 0); }
    bool IsOpen() override { return m_bytes != nullptr; }
    std::unique_ptr<cFileIOTarget> Clone(bool deep) override;

private:
    uint32_t Available(uint32_t count) const;

    unsigned char* m_bytes = nullptr;
    uint64_t m_size = 0;
    uint64_t m_position = 0;
    bool m_writable = false;
};
