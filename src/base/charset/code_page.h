// Conversion between UTF-16 and 8-bit text in a character set, which is named by its Windows code-page number.
// Nothing here allocates, throws or keeps state. Malformed text is never an error.
#pragma once

#include <cstdint>

// Code page 0 is taken as UTF-8 too.
constexpr int kCodePageUtf8 = 65001;

constexpr int kCodePageShiftJis = 932;
constexpr int kCodePageGbk = 936;
constexpr int kCodePageUnifiedHangul = 949;
constexpr int kCodePageBig5 = 950;
constexpr int kCodePageIso2022Jp = 50221;
constexpr int kCodePageIso2022Cn = 50227;
constexpr int kCodePageEucJp = 51932;
constexpr int kCodePageEucCn = 51936;
constexpr int kCodePageEucKr = 51949;

constexpr int DefaultCodePage()
{
    return kCodePageUtf8;
}

// Also true for 0.
bool IsSingleByteCodePage(int codePage);
bool IsDoubleByteCodePage(int codePage);
bool IsEucOrIso2022CodePage(int codePage);

// The size to allocate for a conversion. A length of -1 means "up to the terminator" and counts the terminator too.
int64_t CountWideUnits(const char* source, int64_t length, int codePage);
int64_t CountCodePageBytes(const unsigned short* source, int64_t length, int codePage);

// These give the number of elements written, without the terminator, or the count above for a null destination.
// A terminator is written only when the source's own is reached and there is room for it.
int64_t ConvertToWide(const char* source, int64_t length, unsigned short* destination, int64_t capacity, int codePage);
// Only UTF-8 and the single-byte code pages have an encoder; the others give 0.
int64_t ConvertFromWide(const unsigned short* source, int64_t length, char* destination, int64_t capacity,
                        int codePage);
