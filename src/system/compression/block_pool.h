#pragma once

#include "base/buffers.h"

#include <vector>

// Hands out unaligned bytes from large chunks and frees them all at once. One thread at a time may use a pool.
struct sBlockPool {
    static constexpr size_t kSmallestChunkSize = 65536;

    void Init() { *this = {}; }
    void* Alloc(size_t size);
    void FreeAll();
    void Reset() { FreeAll(); }
    // Frees everything, also when it refuses a size below the smallest.
    bool SetChunkSize(size_t size);
    void Swap(sBlockPool& other) { std::swap(*this, other); }

private:
    size_t m_chunkSize = kSmallestChunkSize;
    size_t m_usedOfLastChunk = 0;
    std::vector<_typebuf<unsigned char>> m_chunks;
    std::vector<_typebuf<unsigned char>> m_largeBlocks;
};
