// What the frame and scan headers of a JPEG stream (ITU-T T.81) say.
#pragma once

#include "base/byte_reader.h"

#include <array>
#include <vector>

inline constexpr int kJPEGBlockSide = 8;
inline constexpr int kJPEGBlockArea = 64;
inline constexpr int kJPEGMaxSampling = 4;
inline constexpr int kJPEGMaxScanComponents = 4;
inline constexpr int kJPEGTableCount = 4;
// The widest samples that give the 8-bit pixel form, and the only precision at which DCT frames are decoded.
inline constexpr int kJPEGBytePrecision = 8;

// Coefficients, or their multipliers, row by row.
using JPEGBlock = std::array<int16_t, kJPEGBlockArea>;

enum eJPEGCoding { kJPEGCodingHuffman = 1, kJPEGCodingLossless, kJPEGCodingArithmetic };
enum eJPEGProcess { kJPEGProcessBaseline = 1, kJPEGProcessExtended, kJPEGProcessProgressive };

struct sJPEGComponent {
    int id = 0;
    int h = 1, v = 1; // sampling factors
    int quantisationTable = 0;
    int widthInBlocks = 0, heightInBlocks = 0;
    int firstBlock = 0; // where its h x v blocks start among those of an MCU
    JPEGBlock multipliers{};
    std::array<uint8_t, kJPEGBlockArea> scansOfCoefficient{};
};

struct sJPEGFrame {
    eJPEGCoding coding = kJPEGCodingHuffman;
    eJPEGProcess process = kJPEGProcessBaseline;
    int precision = 0;
    int width = 0, height = 0;
    int maxH = 1, maxV = 1;
    int blocksPerMCU = 0;
    int mcuColumns = 0, mcuRows = 0;
    std::vector<sJPEGComponent> components; // empty until a header is read

    bool Read(cByteReader payload);
    bool IsProgressive() const { return process == kJPEGProcessProgressive; }
    bool IsDeep() const { return precision > kJPEGBytePrecision; }
    int MCUWidth() const { return maxH * kJPEGBlockSide; }
    int MCUHeight() const { return maxV * kJPEGBlockSide; }
};

struct sJPEGScanComponent {
    int index = 0; // in the frame
    int dcTable = 0, acTable = 0;
};

struct sJPEGScan {
    std::vector<sJPEGScanComponent> components;
    int spectralStart = 0; // in a lossless scan, the predictor
    int spectralEnd = 0;
    int approximationHigh = 0;
    int approximationLow = 0; // in a lossless scan, the point transform
    int blockSize = kJPEGBlockSide;

    // With `selectorsAreIndices` the components are counted from the first selector instead of matched by id.
    bool Read(cByteReader payload, const sJPEGFrame& frame, bool selectorsAreIndices);
};
