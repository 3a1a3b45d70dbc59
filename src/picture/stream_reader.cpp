/*
 * Serves bytes from a stream through one buffer, so that small reads and short moves need not
 * touch the stream. The buffered window ends at position m_bufferEnd and is m_filled bytes long,
 * with m_next as the index of the next unread byte. Reads drain the window before they refill it,
 * while Seek and Return first try to move m_next inside it.
 */
#include "picture/stream_reader.h"

#include "picture/checked_allocation.h"

#include <algorithm>

cStreamReader::cStreamReader(cFileIOTarget& stream) : m_stream(stream), m_size(std::max<int64_t>(stream.GetSize(), 0))
{}

bool cStreamReader::Refill()
{
    m_next = 0;
    m_filled = m_stream.Read(m_buffer.data(), m_bufferEnd == 0 ? kFirstReadSize : kBufferSize);
    m_bufferEnd += m_filled;
    return m_filled > 0;
}

size_t cStreamReader::TakeBuffered(std::span<unsigned char> out)
{
    const size_t count = std::min(out.size(), m_filled - m_next);
    std::copy_n(m_buffer.begin() + m_next, count, out.begin());
    m_next += count;
    return count;
}

size_t cStreamReader::ReadSome(std::span<unsigned char> out)
{
    size_t done = TakeBuffered(out);
    while (out.size() - done >= kBufferSize) {
        const uint32_t count = m_stream.Read(&out[done], std::min<size_t>(out.size() - done, INT32_MAX));
        if (count == 0)
            return done;
        // These bytes went straight to the caller, so the window is emptied; otherwise Position()
        // and Seek would match old buffer contents to the new m_bufferEnd.
        m_next = m_filled = 0;
        m_bufferEnd += count;
        done += count;
    }
    while (done < out.size() && Refill())
        done += TakeBuffered(out.subspan(done));
    return done;
}

bool cStreamReader::Read(std::span<unsigned char> out)
{
    const size_t done = ReadSome(out);
    if (done < out.size()) {
        std::ranges::fill(out.subspan(done), 0);
        m_failed = true;
    }
    // An earlier failure also gives false, even if all the bytes arrived this time.
    return !m_failed;
}

bool cStreamReader::ReadBlock(_typebuf<unsigned char>& out, uint64_t length)
{
    out = {};
    if (length > Remaining() || (length > 0 && !AllocateZeroed(out, length)))
        m_failed = true;
    return !m_failed && Read(out.Span());
}

bool cStreamReader::Skip(uint64_t count)
{
    if (m_failed || count > Remaining()) {
        m_failed = true;
        return false;
    }
    if (m_positionKnown)
        return Seek(Position() + count);
    // Without a known position the stream cannot be sought, so the bytes are read and dropped.
    while (count > 0 && !AtEnd()) {
        const size_t step = std::min<uint64_t>(count, m_filled - m_next);
        m_next += step;
        count -= step;
    }
    m_failed = count > 0;
    return !m_failed;
}

bool cStreamReader::Seek(uint64_t position)
{
    if (m_positionKnown && position <= m_bufferEnd && m_bufferEnd - position <= m_filled) {
        // With m_bufferEnd 512 and m_filled 512, position 100 gives index 512 - 412 = 100.
        m_next = m_filled - (m_bufferEnd - position);
        m_failed = false;
        return true;
    }
    m_failed = position > m_size || !m_stream.Seek(position);
    if (!m_failed) {
        m_positionKnown = true;
        m_bufferEnd = position;
        m_next = m_filled = 0;
    }
    return !m_failed;
}

bool cStreamReader::Return(uint64_t position)
{
    if (position <= m_bufferEnd && m_bufferEnd - position <= m_filled) {
        m_next = m_filled - (m_bufferEnd - position);
        m_failed = false;
        return true;
    }
    if (m_positionKnown)
        return Seek(position);
    while (Refill())
        continue;
    // Every byte from the start to the stream's end has now been read.
    if (m_bufferEnd > m_size || m_stream.HasReadError()) {
        m_failed = true;
        return false;
    }
    // A reader that began at 200 of 1000 bytes has counted 800, so its position 50 is 1000 - 800 +
    // 50 = 250.
    return Seek(m_size - m_bufferEnd + position);
}
