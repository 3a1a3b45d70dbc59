#pragma once

#include <cstdint>

// What one DICOM data set says of its image.
struct sDICOMFrame {
    uint32_t position = 0; // of the Pixel Data value in the stream
    uint32_t length = 0;
    uint32_t samplesPerPixel = 0;
    uint32_t planarConfiguration = 0;
    uint32_t bitsAllocated = 0;
    uint32_t bitsStored = 0;
    uint32_t pixelRepresentation = 0; // samples are taken as unsigned whatever it says
    uint32_t columns = 0;
    uint32_t rows = 0;
    bool undefinedLength = false; // which only encapsulated data has

    // The bytes of one uncompressed frame; UINT64_MAX when they can't be counted.
    uint64_t NativeSize() const
    {
        uint64_t size;
        const uint64_t pixelSize = uint64_t(samplesPerPixel) * (bitsAllocated / 8);
        return __builtin_mul_overflow(uint64_t(columns) * rows, pixelSize, &size) ? UINT64_MAX : size;
    }
};
