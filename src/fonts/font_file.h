#pragma once

#include "base/buffers.h"
#include "base/byte_reader.h"

#include <cstdint>
#include <memory>

class cFileIOTarget;

// A range of a font file with its reader, big-endian unless told otherwise. Failed when the range could not be read.
class cFontBytes : public cByteReader
{
public:
    cFontBytes() { Fail(); }
    explicit cFontBytes(_typebuf<unsigned char> bytes)
        : cByteReader(bytes.Span(), std::endian::big), m_storage(std::move(bytes))
    {}
    cFontBytes(cFontBytes&&) = default;
    cFontBytes& operator=(cFontBytes&&) = default;

private:
    _typebuf<unsigned char> m_storage;
};

// The one way in which probes and providers read a font. A range is checked against the file's size before memory is
// taken for it. Records may point at the same bytes over and over, so a small file can ask for any amount of work:
// reads therefore draw on a budget, and fail once it is spent. One thread at a time uses a file and its copies.
class cFontFile
{
public:
    static constexpr uint64_t kUnlimited = UINT64_MAX;

    cFontFile() = default;
    // Does not own the target, which may be null. The budget is counted in bytes.
    cFontFile(cFileIOTarget* target, uint64_t budget);

    uint64_t Size() const { return m_size; }
    bool Has(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }
    cFontBytes Read(uint64_t offset, uint64_t length);

    // Draws on the budget for work other than reading. False when it is spent.
    bool Spend(uint64_t bytes);
    void SetBudget(uint64_t bytes) { m_budget = bytes; }

    // Copies the whole file into memory and lets go of the target.
    bool Detach();
    bool IsDetached() const { return m_copy != nullptr; }

private:
    cFileIOTarget* m_target = nullptr;
    std::shared_ptr<const cFontBytes> m_copy;
    uint64_t m_size = 0;
    uint64_t m_budget = 0;
};
