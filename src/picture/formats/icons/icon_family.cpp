/*
 * Picks the image that stands for a whole icon family, the largest that fits a limit, and reports
 * or decodes it. Its index in the list from FrameSizes becomes the frame number for DecodeFrame,
 * so a derived class must number both alike.
 */
#include "picture/formats/icons/icon_family.h"

std::optional<int> cPictIconFamily::LargestWithin(const std::vector<sPictSize>& sizes, sPictSize limit)
{
    std::optional<int> largest;
    int64_t largestArea = 0;
    for (size_t frame = 0; frame < sizes.size(); ++frame)
        if (sizes[frame].FitsIn(limit) && sizes[frame].width * sizes[frame].height > largestArea) {
            largest = frame;
            largestArea = sizes[frame].width * sizes[frame].height;
        }
    return largest;
}

bool cPictIconFamily::DecodeInfo(cFileIOTarget& stream, sPictInfo& info)
{
    const auto sizes = FrameSizes(stream);
    const auto largest = LargestWithin(sizes);
    if (largest)
        info = {sizes[*largest].width, sizes[*largest].height, true};
    return largest.has_value();
}

bool cPictIconFamily::DecodeLargestWithin(cFileIOTarget& stream, sPictSize limit)
{
    const auto frame = LargestWithin(FrameSizes(stream), limit);
    return frame && DecodeFrame(stream, *frame);
}

bool cPictIconFamily::DecodePreview(cFileIOTarget& stream, cPictBase& target, sPictSize wanted)
{
    const sPictSize limit{std::min(wanted.width, kNoLimit.width), std::min(wanted.height, kNoLimit.height)};
    if (!DecodeLargestWithin(stream, limit))
        return false;
    // Reached only after a successful decode, so a failure leaves the target as it was.
    MoveImageTo(target);
    return true;
}
