// The character references of HTML 4.01.
#pragma once

#include <cstdint>

template <typename T>
class _guardchar;

// The code point of a name, given without its ampersand and semicolon, or -1. Case matters.
int EntityCode(const char* name, int64_t length = -1);
int EntityCodeWide(const unsigned short* name, int64_t length = -1);

// Gives the text as UTF-8 with its named and decimal references replaced. A reference that is malformed, unknown, zero
// or above 65535 is copied as it stands. True when the destination holds a text, even an empty one.
bool DecodeEntities(const char* text, int64_t length, _guardchar<char>& destination, int codePage);
