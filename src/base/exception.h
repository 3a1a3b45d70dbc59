#pragma once

#include "base/guardchar.h"

#include <cstdint>

// What a programming fault, such as an index out of bounds, throws.
class cException
{
public:
    cException(const char* sourceFile, uint32_t sourceLine, uint32_t errorCode, const char* text)
        : message(text), code(errorCode), file(sourceFile), line(sourceLine)
    {}

    _guardchar<char> message;
    uint32_t code;
    _guardchar<char> file;
    uint32_t line;
};
