#pragma once

#include <cstdint>
#include <memory>

enum class eTargetKind : uint32_t { Generic = 0, File = 1, Memory = 2 };

// The byte stream through which everything is read and written. A target has a position, which Read and Write advance
// by their result. Unless a target says otherwise, one thread uses it at a time.
class cFileIOTarget
{
public:
    cFileIOTarget() = default;
    virtual ~cFileIOTarget() = default;
    cFileIOTarget(const cFileIOTarget&) = delete;
    cFileIOTarget& operator=(const cFileIOTarget&) = delete;

    virtual int64_t GetSize() = 0;
    // Gives 0 at the end and on failure; HasReadError tells the two apart.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint32_t Write(const void* /*buffer*/, uint32_t /*count*/) { return 0; }
    bool ReadExact(void* buffer, uint32_t count) { return Read(buffer, count) == count; }
    bool WriteExact(const void* buffer, uint32_t count) { return Write(buffer, count) == count; }
    // Whether a read has failed since the target was opened.
    virtual bool HasReadError() { return false; }

    virtual bool Seek(uint64_t offset) = 0;
    // Goes to size - distance; a distance beyond the start goes to 0 and gives false.
    virtual bool SeekFromEnd(uint64_t distance) = 0;
    virtual bool SetSize(uint64_t length) = 0;

    // Releases what the target holds; it can be opened or attached again.
    virtual void Close() = 0;
    virtual bool IsOpen() { return false; }
    // Takes local time, with the month from 1 to 12.
    virtual bool SetFileTime(int /*year*/, int /*month*/, int /*day*/, int /*hour*/, int /*minute*/, int /*second*/)
    {
        return false;
    }

    // A target with a position of its own over the same bytes, or null. One that stands on another target shares that
    // one unless `deep` is set.
    virtual std::unique_ptr<cFileIOTarget> Clone(bool deep) = 0;
    virtual eTargetKind GetKind() { return eTargetKind::Generic; }

protected:
    // SeekFromEnd for targets that can tell their size.
    bool SeekBackFromSize(uint64_t distance)
    {
        const uint64_t size = GetSize();
        return Seek(distance <= size ? size - distance : 0) && distance <= size;
    }
};
