// Arithmetic-coded generic regions (T.88 6.2). MMR coding is not decoded.
#pragma once

#include "picture/formats/jbig2/bilevel_bitmap.h"
#include "picture/formats/jbig2/mq_decoder.h"

#include <optional>

// From the pixel being decoded to one of its context.
struct sJBIG2Offset {
    int x = 0;
    int y = 0;

    bool operator==(const sJBIG2Offset&) const = default;
};

struct sJBIG2RegionHeader {
    // With the four adaptive pixels of template 0; the other templates have coded data in the place of the last three.
    static constexpr uint32_t kSize = 26;

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    bool isMmr = false;
    bool hasTypicalPrediction = false;
    int templateNumber = 0;
    std::array<sJBIG2Offset, 4> adaptivePixels;
};

// Leaves the reader at the coded data.
std::optional<sJBIG2RegionHeader> ReadRegionHeader(cStreamReader& in);

// Allocates the bitmap and decodes into it. After a failure it holds the rows decoded until then, and the rest is
// white.
bool DecodeGenericRegion(sMQDecoder decoder, const sJBIG2RegionHeader& header, cBilevelBitmap& bitmap);
