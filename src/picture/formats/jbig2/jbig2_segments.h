// The walk over the segments of a sequential JBIG2 file, or of a bare segment stream.
#pragma once

#include "picture/formats/jbig2/generic_region.h"
#include "picture/scale_target.h"

#include <vector>

class cFileIOTarget;

// Where a segment's data lies in the stream; it may reach past the stream's end.
struct sJBIG2Data {
    uint64_t offset = 0;
    uint64_t end = 0;
    std::optional<sJBIG2RegionHeader> region; // as the data begins, unless it is cut there
};

struct sJBIG2Page {
    sPictSize size;
    bool isBlackByDefault = false;   // where no region lies
    std::vector<sJBIG2Data> regions; // its generic region segments, in the order of the file
};

struct sJBIG2File {
    std::vector<sJBIG2Page> pages;
    bool isCut = false; // a segment breaks off at the end of the stream
};

// The pages from the first on; none unless each of them has a size and a generic region.
sJBIG2File ParseSegments(cFileIOTarget& stream);
