// The 94 x 94 character sets of East Asia. A character is named by two bytes from 0x21 to 0x7E, its row and its cell.
// A lookup fails when there is no such character or fewer than two bytes are available.
#pragma once

#include <cstdint>

bool Jis0208ToWide(unsigned short& unit, const unsigned char* bytes, int64_t available);
bool Jis0212ToWide(unsigned short& unit, const unsigned char* bytes, int64_t available);
bool Gb2312ToWide(unsigned short& unit, const unsigned char* bytes, int64_t available);
bool KsX1001ToWide(unsigned short& unit, const unsigned char* bytes);
bool Cns1ToWide(unsigned short& unit, const unsigned char* bytes, int64_t available);
bool Cns2ToWide(unsigned short& unit, const unsigned char* bytes, int64_t available);
