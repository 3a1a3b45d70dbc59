#pragma once

#include "system/io/file_io_target.h"

enum class eCopyResult { Done, ReadFailed, WriteFailed };

inline constexpr uint64_t kCopyPieceSize = 65536;

// From position to position. A source that ends early has failed.
eCopyResult CopyBytes(cFileIOTarget& source, cFileIOTarget& destination, uint64_t count);
