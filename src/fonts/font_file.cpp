/*
 * Reads ranges of a font file from its target or, after Detach, from a copy in memory, with the
 * same checks of range, length and budget.
 */
#include "fonts/font_file.h"

#include "system/io/file_io_target.h"

namespace {

// What the system calls of one read are charged as, so that tiny reads are not free.
constexpr uint64_t kCostOfRead = 256;
constexpr uint64_t kLongestRead = 256 << 20;

} // namespace

cFontFile::cFontFile(cFileIOTarget* target, uint64_t budget)
    : m_target(target), m_size(target ? std::max<int64_t>(target->GetSize(), 0) : 0), m_budget(budget)
{}

cFontBytes cFontFile::Read(uint64_t offset, uint64_t length)
{
    // The length limit comes before the sum, which therefore cannot overflow. A range that fails
    // the first two tests costs nothing.
    if (!Has(offset, length) || length > kLongestRead || !Spend(length + kCostOfRead))
        return {};
    _typebuf<unsigned char> bytes(static_cast<int64_t>(length));
    const bool isRead = m_copy ? m_copy->From(offset).Read(bytes.Span())
                               : length == 0 || (m_target->Seek(offset) &&
                                                 m_target->ReadExact(bytes.data, static_cast<uint32_t>(length)));
    return isRead ? cFontBytes(std::move(bytes)) : cFontBytes();
}

bool cFontFile::Spend(uint64_t bytes)
{
    const bool isAffordable = bytes <= m_budget;
    // A request beyond the budget empties it: with 1000 left, a read of 800 costs 1056, fails, and
    // leaves nothing for smaller ones.
    m_budget = isAffordable ? m_budget - bytes : 0;
    return isAffordable;
}

bool cFontFile::Detach()
{
    // The temporary file has an unlimited budget of its own, but kLongestRead still holds, so a
    // file above 256 MiB is not detached.
    cFontBytes all = cFontFile(m_target, kUnlimited).Read(0, m_size);
    if (all.Failed())
        return false;
    m_copy = std::make_shared<const cFontBytes>(std::move(all));
    m_target = nullptr;
    return true;
}
