#include "system/io/buf_wrapper_io.h"

#include <algorithm>
#include <cstring>

bool cBufWrapperIO::Attach(const void* buffer, int64_t size, bool writable)
{
    m_bytes = static_cast<unsigned char*>(const_cast<void*>(buffer));
    m_size = std::max<int64_t>(size, 0);
    m_position = 0;
    m_writable = writable;
    return m_bytes != nullptr;
}

uint32_t cBufWrapperIO::Available(uint32_t count) const
{
    return m_bytes ? std::min<uint64_t>(count, m_size - m_position) : 0;
}

uint32_t cBufWrapperIO::Read(void* buffer, uint32_t count)
{
    count = buffer ? Available(count) : 0;
    if (count == 1)
        *static_cast<unsigned char*>(buffer) = m_bytes[m_position];
    else if (count > 1)
        std::memmove(buffer, m_bytes + m_position, count);
    m_position += count;
    return count;
}

uint32_t cBufWrapperIO::Write(const void* buffer, uint32_t count)
{
    count = buffer && m_writable ? Available(count) : 0;
    if (count > 0)
        std::memmove(m_bytes + m_position, buffer, count);
    m_position += count;
    return count;
}

bool cBufWrapperIO::Seek(uint64_t offset)
{
    m_position = std::min(offset, m_size);
    return offset <= m_size;
}

std::unique_ptr<cFileIOTarget> cBufWrapperIO::Clone(bool)
{
    return std::make_unique<cBufWrapperIO>(m_bytes, m_size, m_writable);
}
