#pragma once

#include "picture/scale_target.h"

#include <array>

class cStreamReader;

// The header of a Windows device-independent bitmap, in any of its lengths.
struct sDibHeader {
    static constexpr uint32_t kCoreSize = 12;
    static constexpr uint32_t kInfoSize = 40;

    enum eCompression : uint32_t { kPlain, kRle8, kRle4, kBitFields, kJpeg, kPng, kAlphaBitFields };

    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0; // negative when the top row is stored first
    int bitCount = 0;
    eCompression compression = kPlain;
    uint32_t imageSize = 0;
    uint32_t coloursUsed = 0;
    std::array<uint32_t, 4> masks{}; // red, green, blue, alpha

    // False for a header that no decoding can use.
    bool Read(cStreamReader& in);
    // Masks that a short header lacks may lie right behind it, among the `available` bytes before the pixels. Gives
    // the count of bytes taken.
    uint32_t ReadMasks(cStreamReader& in, uint64_t available);

    bool IsEmbedded() const { return compression == kJpeg || compression == kPng; }
    bool HasBitFields() const { return compression == kBitFields || compression == kAlphaBitFields; }
    bool HasKnownBitCount() const;
    // The stored height of an icon counts its mask's rows too.
    sPictSize ImageSize(bool isIcon) const;
    int64_t PictureRow(int64_t storedRow, int64_t rows) const { return height < 0 ? rows - 1 - storedRow : storedRow; }
    // Stored rows are padded to whole 32-bit words.
    int64_t Stride(int bitsPerPixel) const { return (int64_t(width) * bitsPerPixel + 31) / 32 * 4; }
};
