// The decoder of Shift JIS, GBK, Unified Hangul Code and Big5. What they leave undefined becomes a question mark.
#pragma once

#include <cstdint>

// A zero byte ends the text, also within a given length, and is written as the terminator.
int64_t DoubleByteToWide(unsigned short* destination, int64_t capacity, const char* source, int64_t length,
                         int codePage);
int64_t CountDoubleByteUnits(const char* source, int64_t length, int codePage);
