// The names of character sets, in protocols and for people.
#pragma once

#include <cstdint>

// The code page of a name such as "ISO-8859-1", or -1. Names match by prefix and in any case.
int CodePageFromName(const char* name, int64_t length);
int CodePageFromWideName(const unsigned short* name, int64_t length);

// "Unknown" for a code page that has no converter.
const char* CodePageDisplayName(int codePage);
