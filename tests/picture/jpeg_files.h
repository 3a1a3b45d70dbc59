// JPEG files that the tests of several formats and roads take: hostile ones made byte by byte, and a large photo.
#pragma once

#include <string>

// A grey progressive JPEG of `side` x `side` pixels: a DC scan of one bit a block, then the AC scans that `scans`
// makes, in Python, with ac_scan(first, last): each is an end-of-band run over every block.
std::string OneBitProgressive(int side, const std::string& scans);

// The file with segments of comments behind its start marker, full of zeros, so that it takes `size` bytes or a few
// more.
std::string PaddedWithComments(const std::string& file, size_t size);

// A progressive photo of 8200 x 8200 pixels in colour with whole chroma, of 11 MB, as cjpeg makes it: the first
// coefficient of each block comes in a scan and a refinement.
const std::string& LargeProgressivePhoto();

// Sequential pictures of 8200 x 8200 pixels in colour with chroma halved both ways, as cjpeg makes them: gradients and
// flat areas at quality 75 in 1.1 MB, and a photo at quality 85 in 5.6 MB.
const std::string& LargeSmoothPicture();
const std::string& LargeHalvedChromaPhoto();

// The same coefficients in the scans that jpegtran makes of a script of its -scans option.
std::string WithScans(const std::string& file, const std::string& script);

// A script of scans that gives the first coefficients of all components in one, then each later one of the luma in a
// scan of its own.
std::string ScanForEachLumaCoefficient();
