// Loading a picture so that it fits into a box. Pictures are reduced with their aspect ratio kept, never enlarged.
#pragma once

#include "picture/picture_base.h"

// A decoder that makes every pixel of a picture to reduce it takes some 20 ns for each, and a file of a few megabytes
// may claim billions of them: a thumbnail is made of 64 Mi pixels at most, such as 8192 x 8192, in a second or so.
inline constexpr int64_t kMostPixelsToReduce = 64 << 20;

enum ePictLoadResult {
    kPictLoaded = 0,
    kPictNothingToLoad = 1, // no stream, or a box or fitted size with a side of 0
    kPictTargetFailed = 2,
    kPictUnknownFormat = 3,
    kPictDecodingFailed = 4,
    kPictNoPreview = 5, // and a full decode was not allowed
};

// `decoder` has not read anything yet, `info` is its probe's, and the stream stands at its start. An embedded preview
// is preferred to the full image.
int DecodeScaled(cPictBase* decoder, const sPictInfo& info, cFileIOTarget* stream, cPictBase& target, int64_t boxWidth,
                 int64_t boxHeight, bool allowFullDecode, uint32_t background);

// The same for a stream of any format, with transparent white margins.
int LoadIntoPicture(cFileIOTarget* stream, cPictBase& target, int64_t boxWidth, int64_t boxHeight,
                    bool allowFullDecode);

// Always decodes the full image, and gives the 8-bit form. A maximum of 0 is no limit.
int LoadFittedPicture(cFileIOTarget* stream, cPictBase& target, int64_t maxWidth, int64_t maxHeight,
                      uint32_t background);

// For decoders that scale while decoding: loads a frame into the target, which gets this size, the frame's fitted
// size, and is filled by the frame.
bool LoadFrameAtSize(cPictBase& decoder, cFileIOTarget& stream, int frame, cPictBase& target, sPictSize size,
                     uint32_t background);
// The same for a frame of `frameSize` and a box. The target gets the 8-bit form, and at least one pixel a side.
bool LoadFrameIntoBox(cPictBase& decoder, cFileIOTarget& stream, int frame, sPictSize frameSize, cPictBase& target,
                      sPictSize box, uint32_t background);
