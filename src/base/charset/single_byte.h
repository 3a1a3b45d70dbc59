// The single-byte code pages. A number without a table of its own is taken as ISO 8859-1.
#pragma once

#include <cstdint>

bool HasSingleByteTable(int codePage);
// The units of the 256 bytes.
const unsigned short* SingleByteTable(int codePage);

unsigned short SingleByteCharToWide(unsigned char byte, int codePage);
// 0 when the code page lacks the unit.
unsigned char WideCharToSingleByte(unsigned short unit, int codePage);

// A zero ends both conversions, also within a given length, and is written as the terminator.
int64_t SingleByteToWide(unsigned short* destination, int64_t capacity, const char* source, int64_t length,
                         int codePage);
// A unit that the code page lacks becomes the byte 0x3F.
int64_t WideToSingleByte(const unsigned short* source, int64_t length, char* destination, int64_t capacity,
                         int codePage);
