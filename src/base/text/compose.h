// Composes text for display: a character and the combining mark after it become one precomposed character, and control
// characters become full stops. This is one pass over pairs with Unicode 3.2 data, not normalisation.
#pragma once

#include <cstdint>

template <typename T>
class _guardchar;

// Also joins Hangul jamo into syllables. Gives the number of units written, never more than `length`, and writes no
// terminator. The destination may be the source.
int64_t ComposeWide(const unsigned short* source, int64_t length, unsigned short* destination, int64_t capacity,
                    bool swapBytes = false);

// Leaves Hangul jamo apart.
void ComposeWideToUtf8(const unsigned short* source, int64_t length, _guardchar<char>& destination,
                       bool swapBytes = false);

// An empty text leaves the destination as it was.
void ComposeUtf8(const char* text, int64_t length, _guardchar<char>& destination);

// The precomposed character for two units, or 0.
unsigned short ComposePair(const unsigned short* pair);
