// The loop that the table-driven decoders share. A decoder is a callable that takes one character from a cByteReader
// and gives its unit, 0 for the terminator, or kUndecodable to end the text there.
#pragma once

#include "base/byte_reader.h"
#include "base/text/text_span.h"

constexpr int kUndecodable = -1;

// Without a destination this only counts.
template <typename Decoder>
int64_t RunDecoder(Decoder decode, const char* source, int64_t length, unsigned short* destination, int64_t capacity)
{
    cByteReader in(source, TextSpan(source, length).size() + (source && length == -1));
    int64_t written = 0;
    for (; written < capacity && !in.AtEnd(); ++written) {
        const int unit = decode(in);
        if (unit == kUndecodable || in.Failed())
            break;
        if (destination)
            destination[written] = static_cast<unsigned short>(unit);
        if (unit == 0)
            break;
    }
    return written;
}

template <typename Decoder>
int64_t DecodeWith(Decoder decode, const char* source, int64_t length, unsigned short* destination, int64_t capacity)
{
    return destination ? RunDecoder(decode, source, length, destination, capacity) : 0;
}

template <typename Decoder>
int64_t CountWith(Decoder decode, const char* source, int64_t length)
{
    return RunDecoder(decode, source, length, nullptr, INT64_MAX);
}
