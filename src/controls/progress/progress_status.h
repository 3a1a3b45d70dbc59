// The status line of a progress display. Any thread may call these.
#pragma once

#include "base/guardchar.h"

#include <cstdint>

// The bar's range: tenths of a percent.
inline constexpr int kProgressRange = 1000;

// `percent` lies above 0 and at most at 100.
int ProgressValueOf(double percent);

// The formats take the caption, then the percentage, the time consumed and the time left or, without an estimate, only
// the time consumed. A time is hours, minutes and seconds. A line is cut, at a whole character, to 255 bytes.
_guardchar<char> StatusWithEstimate(const char* format, const char* caption, double percent, uint32_t elapsedMs);
_guardchar<char> StatusWithoutEstimate(const char* format, const char* caption, uint32_t elapsedMs);
