#pragma once

#include "picture/picture_base.h"

#include <optional>
#include <vector>

// What icon files share: every image is a frame, and the largest that fits a box serves as the preview.
class cPictIconFamily : public cPictBase
{
public:
    bool CanScaleWhileDecoding() const override { return true; }
    bool IsMultiFrame() const override { return true; }

protected:
    // The size of every frame; none for a file that can't be walked.
    virtual std::vector<sPictSize> FrameSizes(cFileIOTarget& stream) = 0;
    // The first of equal areas wins.
    static std::optional<int> LargestWithin(const std::vector<sPictSize>& sizes, sPictSize limit = kNoLimit);
    // The largest frame that fits the limit; false when there is none.
    virtual bool DecodeLargestWithin(cFileIOTarget& stream, sPictSize limit);

    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override;
    bool DecodePreview(cFileIOTarget& stream, cPictBase& target, sPictSize wanted) override;

    static constexpr sPictSize kNoLimit{INT32_MAX, INT32_MAX};
};
