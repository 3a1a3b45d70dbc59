// The walk over the segments of a sequential JBIG2 file, or of a bare segment stream.
#pragma once

#include "picture/scale_target.h"

#include <vector>

class cFileIOTarget;

struct sJBIG2Page {
    sPictSize size;
    std::vector<uint64_t> regionOffsets; // of the data of its generic region segments, in the order of the file
};

// The pages from the first on; none unless each of them has a size and a generic region.
std::vector<sJBIG2Page> ParseSegments(cFileIOTarget& stream);
