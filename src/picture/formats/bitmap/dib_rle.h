#pragma once

#include "picture/scale_target.h"

#include <functional>
#include <span>

class cStreamReader;

// Takes the number of a stored row and its indices, a byte each. False ends the reading with false.
using IndexRowSink = std::function<bool(int64_t row, std::span<const unsigned char> indices)>;

// Expands RLE8 or RLE4 data. Every row must be filled exactly, and the last one closed by the end-of-bitmap code.
bool ReadDibRle(cStreamReader& in, int bitCount, sPictSize size, const IndexRowSink& putRow);
