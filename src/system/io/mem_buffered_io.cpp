#include "system/io/mem_buffered_io.h"

#include <algorithm>
#include <cstring>

bool cMemBufferedIO::Attach(cFileIOTarget* inner, int64_t capacity)
{
    const cSafeCriticalSectionAccess access(&m_lock);
    m_inner.Share(inner);
    return StartBuffering(capacity);
}

bool cMemBufferedIO::AttachOwned(std::unique_ptr<cFileIOTarget> inner, int64_t capacity)
{
    const cSafeCriticalSectionAccess access(&m_lock);
    m_inner.Own(std::move(inner));
    return StartBuffering(capacity);
}

bool cMemBufferedIO::StartBuffering(int64_t capacity)
{
    m_position = m_innerSize = m_filled = 0;
    m_buffer = std::vector<unsigned char>(m_inner ? std::clamp<int64_t>(capacity, 0, INT32_MAX) : 0);
    if (m_inner) {
        m_inner->Seek(0);
        m_innerSize = m_inner->GetSize();
    }
    return !m_buffer.empty();
}

int64_t cMemBufferedIO::GetSize()
{
    const cSafeCriticalSectionAccess access(&m_lock);
    return m_innerSize;
}

uint32_t cMemBufferedIO::Read(void* buffer, uint32_t count)
{
    const cSafeCriticalSectionAccess access(&m_lock);
    if (!m_inner || !buffer)
        return 0;
    auto* const out = static_cast<unsigned char*>(buffer);
    const uint32_t buffered = TakeBuffered(out, count);
    const uint32_t wanted = count - buffered;
    if (wanted == 0)
        return count;

    m_filled = 0;
    if (wanted > m_buffer.size()) {
        const uint32_t direct = ReadInner(out + buffered, wanted);
        m_position += direct;
        return buffered + direct;
    }
    m_bufferStart = m_position;
    m_filled = ReadInner(m_buffer.data(), m_buffer.size());
    return buffered + TakeBuffered(out + buffered, wanted);
}

uint32_t cMemBufferedIO::TakeBuffered(unsigned char* out, uint32_t count)
{
    if (m_position < m_bufferStart || m_position - m_bufferStart >= m_filled)
        return 0;
    const uint32_t cursor = m_position - m_bufferStart;
    count = std::min(count, m_filled - cursor);
    if (count == 1)
        *out = m_buffer[cursor];
    else
        std::memcpy(out, &m_buffer[cursor], count);
    m_position += count;
    return count;
}

uint32_t cMemBufferedIO::ReadInner(unsigned char* out, uint32_t count)
{
    return m_inner->Seek(m_position) ? m_inner->Read(out, count) : 0;
}

uint32_t cMemBufferedIO::Write(const void* buffer, uint32_t count)
{
    const cSafeCriticalSectionAccess access(&m_lock);
    m_filled = 0;
    const uint32_t done = m_inner && m_inner->Seek(m_position) ? m_inner->Write(buffer, count) : 0;
    m_position += done;
    return done;
}

bool cMemBufferedIO::HasReadError()
{
    const cSafeCriticalSectionAccess access(&m_lock);
    return m_inner && m_inner->HasReadError();
}

bool cMemBufferedIO::Seek(uint64_t offset)
{
    const cSafeCriticalSectionAccess access(&m_lock);
    if (!m_inner)
        return false;
    m_position = offset;
    return true;
}

bool cMemBufferedIO::SeekFromEnd(uint64_t distance)
{
    const cSafeCriticalSectionAccess access(&m_lock);
    m_filled = 0;
    return SeekBackFromSize(distance);
}

bool cMemBufferedIO::SetSize(uint64_t length)
{
    const cSafeCriticalSectionAccess access(&m_lock);
    m_filled = 0;
    return m_inner && m_inner->SetSize(length);
}

bool cMemBufferedIO::IsOpen()
{
    const cSafeCriticalSectionAccess access(&m_lock);
    return m_inner && m_inner->IsOpen();
}

std::unique_ptr<cFileIOTarget> cMemBufferedIO::Clone(bool deep)
{
    const cSafeCriticalSectionAccess access(&m_lock);
    auto clone = std::make_unique<cMemBufferedIO>();
    clone->m_inner = m_inner.Clone(deep);
    clone->StartBuffering(m_buffer.size());
    return clone;
}
