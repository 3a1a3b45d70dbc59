#include "system/io/mem_io_target.h"

#include <cstring>

namespace {

constexpr int64_t kSmallestBlockSize = 128;

} // namespace

cMemIOTarget::cMemIOTarget(int64_t blockSize)
    : m_blockSize(blockSize >= kSmallestBlockSize && blockSize <= INT32_MAX ? blockSize : kDefaultBlockSize)
{}

unsigned char* cMemIOTarget::FindBlock(uint64_t number)
{
    if (!m_recentBlock || m_recentNumber != number) {
        const auto* const block = m_blocks.Find(number);
        m_recentBlock = block ? block->data : nullptr;
        m_recentNumber = number;
    }
    return m_recentBlock;
}

unsigned char* cMemIOTarget::FindOrAddBlock(uint64_t number)
{
    if (!FindBlock(number))
        m_blocks[number].ResizeZeroed(m_blockSize);
    return FindBlock(number);
}

void cMemIOTarget::ReadAt(uint64_t offset, unsigned char* out, size_t count)
{
    while (count > 0) {
        const size_t inBlock = offset % m_blockSize;
        const size_t piece = std::min<size_t>(count, m_blockSize - inBlock);
        if (const unsigned char* const block = FindBlock(offset / m_blockSize))
            std::memcpy(out, block + inBlock, piece);
        else
            std::memset(out, 0, piece);
        offset += piece;
        out += piece;
        count -= piece;
    }
}

void cMemIOTarget::WriteBytes(const unsigned char* bytes, size_t count)
{
    while (count > 0) {
        const size_t inBlock = m_position % m_blockSize;
        const size_t piece = std::min<size_t>(count, m_blockSize - inBlock);
        std::memcpy(FindOrAddBlock(m_position / m_blockSize) + inBlock, bytes, piece);
        m_position += piece;
        m_size = std::max(m_size, m_position);
        bytes += piece;
        count -= piece;
    }
}

uint32_t cMemIOTarget::Read(void* buffer, uint32_t count)
{
    count = buffer ? std::min<uint64_t>(count, m_size - m_position) : 0;
    ReadAt(m_position, static_cast<unsigned char*>(buffer), count);
    m_position += count;
    return count;
}

uint32_t cMemIOTarget::Write(const void* buffer, uint32_t count)
{
    if (!buffer)
        return 0;
    WriteBytes(static_cast<const unsigned char*>(buffer), count);
    return count;
}

bool cMemIOTarget::Seek(uint64_t offset)
{
    m_position = std::min(offset, m_size);
    return offset <= m_size;
}

bool cMemIOTarget::SetSize(uint64_t length)
{
    if (length > INT64_MAX)
        return false;
    m_recentBlock = nullptr;
    while (!m_blocks.IsEmpty() && m_blocks.Last()->key * m_blockSize >= length)
        m_blocks.EraseNode(m_blocks.Last());
    if (unsigned char* const last = FindBlock(length / m_blockSize))
        std::fill(last + length % m_blockSize, last + m_blockSize, 0);
    m_size = length;
    m_position = std::min(m_position, length);
    return true;
}

std::unique_ptr<cFileIOTarget> cMemIOTarget::Clone(bool)
{
    auto clone = std::make_unique<cMemIOTarget>(m_blockSize);
    for (const auto& [number, block] : m_blocks)
        clone->m_blocks[number] = block;
    clone->m_position = clone->m_size = m_size;
    return clone;
}

bool cMemIOTarget::CopyTo(_typebuf<unsigned char>& out)
{
    out.Resize(m_size);
    ReadAt(0, out.data, out.Size());
    return true;
}

bool cMemIOTarget::Assign(const void* data, int64_t length)
{
    Close();
    if (data && length > 0)
        WriteBytes(static_cast<const unsigned char*>(data), length);
    return Seek(0);
}

uint64_t cMemIOTarget::CopyRangeToPosition(uint64_t offset, uint64_t length)
{
    // Source and destination may overlap, so each piece passes through a copy.
    _typebuf<unsigned char> copy(std::min<uint64_t>(length, m_blockSize));
    for (const uint64_t end = offset + length; offset != end;) {
        const size_t piece = std::min<uint64_t>(end - offset, m_blockSize - offset % m_blockSize);
        ReadAt(offset, copy.data, piece);
        WriteBytes(copy.data, piece);
        offset += piece;
    }
    return length;
}
