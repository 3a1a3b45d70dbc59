/*
 * Serves reads of decoded bytes from one buffered block. SetSource attaches the source and seeks
 * to 0; Read copies from the block and calls Seek when its position has left it, and Seek has the
 * derived class fill the next block. Access to the source goes through a lock shared with clones.
 */
#include "system/compression/decompress_io_target.h"

bool cDecompressIOTarget::SetSource(cFileIOTarget* source, int64_t size, int64_t readBlock, bool owns)
{
    // Closing must not delete the source that is given again.
    std::unique_ptr<cFileIOTarget> owned;
    if (source == m_ownedSource.get())
        owned = std::move(m_ownedSource);
    else if (owns)
        owned.reset(source);
    Close();
    m_ownedSource = std::move(owned);

    if (!source || readBlock <= 0 || (size == 0 && !DetectSize(*source, size)) || size <= 0)
        return false;
    Attach(source, size, readBlock);
    if (Seek(0))
        return true;
    Close();
    return false;
}

uint32_t cDecompressIOTarget::Read(void* buffer, uint32_t count)
{
    uint32_t copied = 0;
    while (copied < count && m_position < m_size) {
        if (!IsBuffered(m_position) && !Seek(m_position))
            break;
        // With a block that starts at 100 and holds 50 bytes, position 120 skips 20 and copies at
        // most 30; the loop then seeks to 150.
        const auto skipped = static_cast<uint32_t>(m_position - m_bufferStart);
        const uint32_t piece = std::min(count - copied, m_validBytes - skipped);
        std::copy_n(m_buffer.data + skipped, piece, static_cast<unsigned char*>(buffer) + copied);
        copied += piece;
        m_position += piece;
    }
    return copied;
}

bool cDecompressIOTarget::Seek(uint64_t offset)
{
    if (!IsOpen())
        return false;
    const uint64_t target = std::min(offset, m_size);
    if (target != m_size && !IsBuffered(target)) {
        const bool reachable = target >= m_bufferStart || Rewind(target);
        // With 100 decoded bytes and a block of 64, a seek to 64 asks for just 36.
        const auto wanted = static_cast<size_t>(std::min<uint64_t>(m_buffer.Size(), m_size - target));
        const uint32_t filled = reachable ? FillBuffer(target, m_buffer.Span().first(wanted)) : 0;
        if (filled == 0) {
            m_readFailed = true;
            return false;
        }
        m_bufferStart = target;
        m_validBytes = filled;
    }
    m_position = target;
    return true;
}

void cDecompressIOTarget::Close()
{
    Attach(nullptr, 0, 0);
    m_ownedSource.reset();
}

void cDecompressIOTarget::CopySetupTo(cDecompressIOTarget* other, bool deep)
{
    if (!other)
        return;
    other->Close();
    if (!m_source)
        return;
    // Even a clone of the source may share what that stands on, so the lock is common in either case.
    other->m_sourceLock = m_sourceLock;
    cFileIOTarget* source = m_source;
    // An owned source is cloned even for a shallow copy, since this stream may delete it while the
    // other still reads.
    if (deep || m_ownedSource) {
        const std::lock_guard lock(*m_sourceLock);
        other->m_ownedSource = m_source->Clone(deep);
        source = other->m_ownedSource.get();
    }
    if (source)
        other->Attach(source, m_size, m_buffer.count);
}

uint32_t cDecompressIOTarget::ReadSourceAt(uint64_t offset, void* destination, uint32_t count)
{
    // Seek and Read stay under one lock, or a clone on the same source could move the position
    // between them.
    const std::lock_guard lock(*m_sourceLock);
    return m_source && m_source->Seek(offset) ? m_source->Read(destination, count) : 0;
}

bool cDecompressIOTarget::IsSourceOpen()
{
    const std::lock_guard lock(*m_sourceLock);
    return m_source && m_source->IsOpen();
}

void cDecompressIOTarget::Attach(cFileIOTarget* source, uint64_t size, int64_t readBlock)
{
    m_buffer.Resize(std::min<int64_t>(readBlock, UINT32_MAX));
    m_validBytes = 0;
    // Placing the empty block at the end makes a first seek below the size count as going back, so
    // Rewind runs before the first fill.
    m_bufferStart = m_position = m_size = size;
    m_readFailed = false;
    m_source = source;
}
