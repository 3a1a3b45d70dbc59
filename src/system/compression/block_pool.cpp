#include "system/compression/block_pool.h"

void* sBlockPool::Alloc(size_t size)
{
    if (size >= m_chunkSize)
        return m_largeBlocks.emplace_back(size).data;
    if (m_chunks.empty() || size > m_chunkSize - m_usedOfLastChunk) {
        m_chunks.emplace_back(m_chunkSize);
        m_usedOfLastChunk = 0;
    }
    return m_chunks.back().data + std::exchange(m_usedOfLastChunk, m_usedOfLastChunk + size);
}

void sBlockPool::FreeAll()
{
    m_chunks.clear();
    m_largeBlocks.clear();
}

bool sBlockPool::SetChunkSize(size_t size)
{
    FreeAll();
    if (size < kSmallestChunkSize)
        return false;
    m_chunkSize = size;
    return true;
}
