#pragma once

#include "base/buffers.h"

#include <cstdint>

// Base64 with the standard alphabet and no line breaks. With `terminate` a zero byte follows the result, and counts.
// Where there is nothing to convert the answer is false and `out` is left alone.

bool Base64Encode(const void* data, int64_t length, _typebuf<unsigned char>& out, bool terminate);

// Decoding stops after `length` characters (-1 for no limit) or at the first one outside the alphabet, be it padding
// or a line break.
bool Base64Decode(const char* text, int64_t length, _typebuf<unsigned char>& out, bool terminate);
bool WideBase64Decode(const unsigned short* text, int64_t length, _typebuf<unsigned char>& out, bool terminate);
