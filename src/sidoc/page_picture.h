#pragma once

#include "picture/picture_base.h"

// A picture on a page is decoded whole, at every install before the wizard opens, so its size is bounded before any
// pixel is decoded: a few kilobytes of file can declare gigabytes of pixels.
inline constexpr int64_t kSiDocLargestPictureSide = 8192;
inline constexpr int64_t kSiDocLargestPicturePixels = 16 << 20;

inline bool FitsOnAPage(int64_t width, int64_t height)
{
    const bool sidesFit = width <= kSiDocLargestPictureSide && height <= kSiDocLargestPictureSide;
    return sidesFit && width * height <= kSiDocLargestPicturePixels;
}

inline bool FitsOnAPage(const sPictInfo& info)
{
    return FitsOnAPage(info.width, info.height);
}
