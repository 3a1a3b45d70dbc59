#pragma once

#include "base/guardchar.h"

#include <cstdint>

// A UTF-8 text with a 16-bit length. An empty text is kept as null, and a longer one than the length can hold is cut.
struct sShortText {
    _guardchar<char> text;
    int16_t length = 0; // bytes, but the source's units after `AssignWide`

    void Clear() { *this = {}; }
    uint16_t Length() const { return static_cast<uint16_t>(length); }

    // A count of -1 means up to the terminator.
    void Assign(const char* source, int16_t count = -1);
    void AssignWide(const unsigned short* source, int16_t count = -1);

    // Both terminate within the size, and give the buffer.
    char* CopyTo(char* buffer, int64_t size) const;
    unsigned short* CopyToWide(unsigned short* buffer, int64_t capacity) const;
};
