#include "system/io/copy_bytes.h"

#include <algorithm>

eCopyResult CopyBytes(cFileIOTarget& source, cFileIOTarget& destination, uint64_t count)
{
    unsigned char piece[kCopyPieceSize];
    while (count > 0) {
        const uint32_t size = std::min(count, kCopyPieceSize);
        if (!source.ReadExact(piece, size))
            return eCopyResult::ReadFailed;
        if (!destination.WriteExact(piece, size))
            return eCopyResult::WriteFailed;
        count -= size;
    }
    return eCopyResult::Done;
}
