// The files that a package carries. A list has no lock.
#pragma once

#include "base/buffers.h"
#include "net/crypto/sha256.h"
#include "system/io/file_io_target.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using FileDigest = std::array<unsigned char, kSha256Size>;

// A block without stored bytes would read as the end of the list, so an empty file is stored as one filler byte and is
// recognised by its digest.
struct sVUZUVDataBlock {
    uint32_t uncompressedSize = 0;         // 0: the bytes are stored as they are; else they are a raw deflate stream
    FileDigest digest{};                   // of the file itself
    std::span<const unsigned char> stored; // in `owned`, or in the body of the package that was read
    _typebuf<unsigned char> owned;
};

// A block's index is its place in the list.
using sVUZUVBlockList = std::vector<sVUZUVDataBlock>;

// Makes a block of the whole source and gives its index; -1 unless the source delivers exactly its size, below 4 GiB.
int AppendBlock(sVUZUVBlockList& blocks, cFileIOTarget* source, bool compress);

// The file's bytes, or null. The stream must go before the block does.
std::unique_ptr<cFileIOTarget> OpenBlock(const sVUZUVBlockList& blocks, uint32_t index);
// The file's size; 0 when there is no such block.
uint64_t GetBlockSize(const sVUZUVBlockList& blocks, uint32_t index);
bool GetBlockDigest(const sVUZUVBlockList& blocks, uint32_t index, FileDigest& digest);

// Of what the source delivers from its position on. False for a null source and after a read error.
bool DigestStream(cFileIOTarget* source, FileDigest& digest);
