#include "base/byte_writer.h"

std::span<unsigned char> cByteWriter::Extend(size_t count)
{
    m_bytes.insert(m_bytes.end(), count, 0);
    return std::span(m_bytes).last(count);
}

unsigned char* cByteWriter::Written(size_t position, size_t count)
{
    if (position > Size() || count > Size() - position)
        ThrowOutOfBounds(eBufferKind::Values);
    return m_bytes.data() + position;
}
