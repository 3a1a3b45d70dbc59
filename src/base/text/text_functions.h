// Lengths, copies, comparisons and searches of zero-terminated 8-bit and UTF-16 texts in plain arrays.
// A length of -1 means "up to the terminator"; a size counts elements and includes the terminator.
#pragma once

#include <cstdint>

// A null text has the length 0.
int64_t WideLength(const unsigned short* text);
// The given length, or the text's own for -1.
int64_t TextLength(const char* text, int64_t length = -1);
int64_t TextLength(const unsigned short* text, int64_t length = -1);

// The index of the first character that is not white space, or -1.
int64_t FirstNonSpace(const char* text, int64_t length = -1);
int64_t WideFirstNonSpace(const unsigned short* text, int64_t length = -1);
// The length without trailing white space.
int64_t TrimmedLength(const char* text, int64_t length = -1);
int64_t WideTrimmedLength(const unsigned short* text, int64_t length = -1);

// These cut the text to fit, terminate it and give 0. A null buffer or text, or a size below 1, writes nothing.
int CopyBounded(char* buffer, int64_t size, const char* text);
int WideCopyBounded(unsigned short* buffer, int64_t size, const unsigned short* text);
int CopyTextBounded(char* buffer, int64_t size, const char* text, int64_t length);
int WideCopyTextBounded(unsigned short* buffer, int64_t size, const unsigned short* text, int64_t length);
int WideAppendBounded(unsigned short* buffer, int64_t size, const unsigned short* text);
// Copies zero bytes too, terminates, and gives the number of bytes copied.
int64_t CopyTextN(const char* text, int64_t length, char* buffer, int64_t size);

// The comparisons give -1, 0 or 1. A null text is never equal to anything.

// Bytes are signed. Null gives -1.
int CompareNoCase(const char* a, const char* b);
// At most n bytes, unsigned. Null and n = 0 give -1, a negative n gives 0.
int CompareNoCaseN(const char* a, const char* b, int64_t n);
// Exactly n bytes, signed, even past a terminator. Null gives 1.
int CompareNoCaseLen(const char* a, const char* b, int64_t n);
// Null gives 1.
int WideCompare(const unsigned short* a, const unsigned short* b);
// Null gives -1.
int WideCompareNoCase(const unsigned short* a, const unsigned short* b);
// At most n units. Null and n = 0 give -1, a negative n gives 0.
int WideCompareNoCaseN(const unsigned short* a, const unsigned short* b, int64_t n);
// At most n units, but always the first. Null gives -1.
int WideCompareNoCaseMax(const unsigned short* a, const unsigned short* b, int64_t n);

// Whether the first n characters of the text, lowered, are those of the literal. Both must be that long.
bool PrefixEqualsNoCase(const char* text, const char* lowerCaseLiteral, int64_t n);
bool WidePrefixEqualsNoCase(const unsigned short* text, const char* lowerCaseLiteral, int64_t n);

// The searches give a pointer into the text, or null.

// The whole pattern must lie in the first n bytes and before the terminator. An empty pattern is not found.
const char* FindTextN(const char* text, const char* pattern, int64_t n);
const char* FindByteN(const void* buffer, int byte, int64_t n);
// An empty pattern matches at the start.
const char* FindNoCase(const char* text, const char* pattern, int64_t textLength = -1, int64_t patternLength = -1);
const unsigned short* WideFind(const unsigned short* text, const unsigned short* pattern, int64_t textLength = -1,
                               int64_t patternLength = -1);
const unsigned short* WideFindNoCase(const unsigned short* text, const unsigned short* pattern, int64_t textLength = -1,
                                     int64_t patternLength = -1);
// Never finds the terminator.
const unsigned short* WideFindChar(const unsigned short* text, unsigned short unit);
// Searching for zero finds the terminator.
const unsigned short* WideFindLast(const unsigned short* text, unsigned short unit);

// False for a null buffer.
bool IsAllZero(const void* buffer, int64_t size);
