#pragma once

#include <span>

// Undoes a PNG row filter in place. `above` is the unfiltered row before, equally long, and all zeros for a first row.
// An unknown filter type counts as none.
void UnfilterPngRow(int filterType, int pixelBytes, std::span<unsigned char> row, std::span<const unsigned char> above);
