// The looks of disabled and of pressed widgets. Alpha is kept, and the destination may be the source.
#pragma once

#include <cstdint>

bool GreyPixels(const unsigned int* source, int64_t count, unsigned int* destination);
bool DarkenPixels(const unsigned int* source, int64_t count, unsigned int* destination);
