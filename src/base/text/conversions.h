// Conversions between UTF-8, UTF-16 and other code pages into the caller's buffers.
#pragma once

#include <cstdint>

// With a length of -1 these counts include the terminator.
int64_t Utf8LengthOfWide(const unsigned short* text, int64_t length);
int64_t WideLengthOfUtf8(const char* text, int64_t length);

// These always terminate within the size and cut at a whole character. The result does not count the terminator.
int64_t WideToUtf8Text(const unsigned short* text, int64_t length, char* buffer, int64_t size);
int64_t Utf8ToWideText(const char* text, int64_t length, unsigned short* buffer, int64_t capacity);

// These count and terminate as the converters of code_page.h do. For UTF-8 itself the length is the text's own, and the
// conversion is a plain copy with the result 0.
int64_t Utf8ToCodePageLength(const char* text, int64_t length, int codePage);
int64_t Utf8ToCodePage(const char* text, int64_t length, char* buffer, int64_t size, int codePage);
int64_t CodePageToUtf8Length(const char* text, int64_t length, int codePage);
int64_t CodePageToUtf8(const char* text, int64_t length, char* buffer, int64_t size, int codePage);
