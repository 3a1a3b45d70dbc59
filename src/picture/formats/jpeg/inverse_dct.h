#pragma once

#include "picture/formats/jpeg/jpeg_headers.h"

// The samples of one component in one MCU.
using JPEGSampleRow = std::array<uint8_t, kJPEGMaxSampling * kJPEGBlockSide>;
using JPEGSampleRows = std::array<JPEGSampleRow, kJPEGMaxSampling * kJPEGBlockSide>;

// Dequantises a block and writes its 8 x 8 samples of 8 bits from that row and column on.
void InverseDCT8x8(const JPEGBlock& block, const JPEGBlock& multipliers, JPEGSampleRows& out, int top, int left);
// The mean of the block's samples, which its DC coefficient alone gives: what InverseDCT8x8 writes for a block of no
// other coefficients.
uint8_t BlockMean(const JPEGBlock& block, const JPEGBlock& multipliers);
