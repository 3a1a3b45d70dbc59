#include "system/io/file_io_sub_range.h"

#include <algorithm>

bool cFileIOSubRange::SetRange(cFileIOTarget* parent, uint64_t offset, uint64_t length)
{
    m_parent.Share(parent);
    return PlaceWindow(offset, length);
}

bool cFileIOSubRange::SetRangeOwned(std::unique_ptr<cFileIOTarget> parent, uint64_t offset, uint64_t length)
{
    m_parent.Own(std::move(parent));
    return PlaceWindow(offset, length);
}

bool cFileIOSubRange::PlaceWindow(uint64_t offset, uint64_t length)
{
    const uint64_t parentSize = m_parent ? std::max<int64_t>(m_parent->GetSize(), 0) : 0;
    m_offset = std::min(offset, parentSize);
    m_length = std::min(length, parentSize - m_offset);
    m_position = 0;
    return m_length != 0;
}

// Positions the parent and gives how many of the bytes lie inside the window.
uint32_t cFileIOSubRange::PrepareTransfer(uint32_t count)
{
    count = std::min<uint64_t>(count, m_length - m_position);
    return count > 0 && m_parent->Seek(m_offset + m_position) ? count : 0;
}

uint32_t cFileIOSubRange::Read(void* buffer, uint32_t count)
{
    count = PrepareTransfer(count);
    const uint32_t done = count ? m_parent->Read(buffer, count) : 0;
    m_position += done;
    return done;
}

uint32_t cFileIOSubRange::Write(const void* buffer, uint32_t count)
{
    count = PrepareTransfer(count);
    const uint32_t done = count ? m_parent->Write(buffer, count) : 0;
    m_position += done;
    return done;
}

bool cFileIOSubRange::Seek(uint64_t offset)
{
    if (!m_parent)
        return false;
    m_position = std::min(offset, m_length);
    return m_parent->Seek(m_offset + m_position) && offset <= m_length;
}

std::unique_ptr<cFileIOTarget> cFileIOSubRange::Clone(bool deep)
{
    if (deep && !m_parent)
        return nullptr;
    auto clone = std::make_unique<cFileIOSubRange>();
    clone->m_parent = m_parent.Clone(deep);
    clone->PlaceWindow(m_offset, m_length);
    return clone;
}
