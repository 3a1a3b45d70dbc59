#pragma once

#include <cstdint>

template <typename T>
class _guardchar;

// Gives a header's value as UTF-8, without leading white space and with its RFC 2047 encoded words and decimal
// character references decoded. A null or empty text clears the destination and gives false.
bool DecodeHeaderValue(const char* text, int64_t length, _guardchar<char>& destination, int defaultCodePage);
