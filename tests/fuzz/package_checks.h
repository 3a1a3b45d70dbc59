/*
 * Moves packages to and from memory buffers, so that fuzz targets can check a round trip without
 * touching the disk.
 */
#pragma once

#include "package/package.h"
#include "system/io/buf_wrapper_io.h"
#include "system/io/mem_io_target.h"

#include <cstdlib>

inline bool ReadFromMemory(cVUZUVFile& package, std::span<const unsigned char> bytes)
{
    cBufWrapperIO source(bytes);
    return package.Read(&source);
}

// Empty when the writer refuses.
inline _typebuf<unsigned char> WriteToMemory(const cVUZUVFile& package)
{
    cMemIOTarget target;
    _typebuf<unsigned char> bytes;
    if (package.Write(&target))
        target.CopyTo(bytes);
    return bytes;
}

inline void RequireReadsBack(const _typebuf<unsigned char>& written)
{
    cVUZUVFile package;
    // Compares bytes, not fields: the package read back must be written again exactly as before.
    if (!ReadFromMemory(package, written.Span()) || WriteToMemory(package) != written)
        std::abort();
}
