#include "system/io/mem_buffered_linear_writer_io.h"

#include "system/threads/cancellation.h"

#include <algorithm>

cMemBufferedLinearWriterIO::~cMemBufferedLinearWriterIO()
{
    const cNoCancellation noCancellation;
    PassPendingOn();
}

bool cMemBufferedLinearWriterIO::Attach(cFileIOTarget* inner, int64_t capacity)
{
    PassPendingOn();
    m_inner.Share(inner);
    return StartBuffering(capacity);
}

bool cMemBufferedLinearWriterIO::AttachOwned(std::unique_ptr<cFileIOTarget> inner, int64_t capacity)
{
    PassPendingOn();
    m_inner.Own(std::move(inner));
    return StartBuffering(capacity);
}

bool cMemBufferedLinearWriterIO::StartBuffering(int64_t capacity)
{
    m_capacity = m_inner ? std::clamp<int64_t>(capacity, 0, INT32_MAX) : 0;
    m_pending = std::vector<unsigned char>();
    m_pending.reserve(m_capacity);
    if (m_inner)
        m_inner->Seek(0);
    return m_capacity > 0;
}

bool cMemBufferedLinearWriterIO::PassPendingOn()
{
    if (m_pending.empty())
        return true;
    const uint32_t written = m_inner->Write(m_pending.data(), m_pending.size());
    m_pending.erase(m_pending.begin(), m_pending.begin() + written);
    return m_pending.empty();
}

bool cMemBufferedLinearWriterIO::Flush()
{
    return m_capacity > 0 && PassPendingOn();
}

uint32_t cMemBufferedLinearWriterIO::Write(const void* buffer, uint32_t count)
{
    if (!buffer || count == 0 || !m_inner)
        return 0;
    const bool bypass = count >= m_capacity;
    if ((bypass || count > m_capacity - m_pending.size()) && !PassPendingOn())
        return 0;
    if (bypass)
        return m_inner->Write(buffer, count);
    const auto* const bytes = static_cast<const unsigned char*>(buffer);
    m_pending.insert(m_pending.end(), bytes, bytes + count);
    return count;
}

std::unique_ptr<cFileIOTarget> cMemBufferedLinearWriterIO::Clone(bool deep)
{
    if (deep && !m_inner)
        return nullptr;
    auto clone = std::make_unique<cMemBufferedLinearWriterIO>();
    clone->m_inner = m_inner.Clone(deep);
    clone->StartBuffering(m_capacity);
    return clone;
}
