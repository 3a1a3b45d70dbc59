// The UTF-8 coder. Bytes that form no sequence pass as Latin-1; overlong forms, lone surrogates and the byte-order mark
// are not filtered. A terminator is written only for a length of -1, when there is room, and is never counted.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

constexpr bool IsHighSurrogate(unsigned unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(unsigned unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Neither splits a surrogate pair at the capacity. Of any other character the encoder writes the bytes that fit.
uint64_t DecodeUtf8(unsigned short* destination, int64_t capacity, const char* source, int64_t length);
uint64_t EncodeUtf8(const unsigned short* source, int64_t length, char* destination, int64_t capacity);
// Like EncodeUtf8, but stops before any character that does not fit whole.
uint64_t EncodeWholeUtf8(const unsigned short* source, int64_t length, char* destination, int64_t capacity);

// The byte offset just after each character, by its lead byte: a text may be cut at any of them, and at 0.
std::vector<size_t> Utf8CharacterEnds(std::string_view text);

// Strictly: no byte outside a sequence, no overlong form, no surrogate and nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

uint64_t CountUtf8Units(const char* source, int64_t length);
uint64_t CountUtf8Bytes(const unsigned short* source, int64_t length);

// Writes one position for each byte consumed: the number, from 1, of the unit that it belongs to, or of the next unit
// for the last byte of a character. Stops at a lead byte whose continuation bytes are missing.
uint64_t DecodeUtf8WithPositions(const char* source, int64_t length, unsigned short* destination, int64_t capacity,
                                 uint32_t* positions);
// Writes one position for each unit encoded whole: the byte offset just after its character.
uint64_t EncodeUtf8WithPositions(const unsigned short* source, int64_t length, char* destination, int64_t capacity,
                                 uint32_t* positions);
