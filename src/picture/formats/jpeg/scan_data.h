// The entropy-coded data of a JPEG stream's scans, walked over without being decoded.
#pragma once

#include "picture/stream_reader.h"

#include <optional>

// Reads on past the data of a scan, from the reader's position inside it, and its restart markers, up to the marker
// that ends it, whose second byte it gives; nothing when the stream ends first. `passed` grows by the bytes read.
std::optional<int> PassOverScanData(cStreamReader& in, uint64_t& passed);

// The bytes of data in the scans from the reader's position up to the end-of-image marker: what pays for the blocks
// that they fill. The segments between them count for nothing, and neither does anything behind the end marker or a
// fault in the markers. `inScanData` when the position is inside a scan's data. The reader is left where it was;
// nothing when it can't go back there.
std::optional<uint64_t> CountScanData(cStreamReader& in, bool inScanData);
