// Scaling and turning of bare 0xAARRGGBB pixel arrays. Failure leaves `out` empty.
#pragma once

#include "base/buffers.h"

// Stretches or shrinks each of `rows` rows from sourceWidth to targetWidth pixels.
bool ResampleRows(const unsigned int* source, int sourceWidth, int rows, int targetWidth, _typebuf<unsigned int>& out);

// A quarter turn counter-clockwise (90) or clockwise (270); `out` is `height` pixels wide.
bool RotatePixels90(const unsigned int* source, int width, int height, _typebuf<unsigned int>& out);
bool RotatePixels270(const unsigned int* source, int width, int height, _typebuf<unsigned int>& out);
