// Printing and scanning with the C library's formats. The UTF-16 forms go through UTF-8, so their %s values are UTF-8.
#pragma once

#include <cstdarg>
#include <cstdint>

// The text is cut to the size and terminated. The result is the number of bytes that the whole text needs.
[[gnu::format(printf, 3, 4)]] int PrintFormatted(char* buffer, int64_t size, const char* format, ...);
[[gnu::format(printf, 3, 0)]] int PrintFormattedV(char* buffer, int64_t size, const char* format, va_list values);
int PrintFormattedWide(unsigned short* buffer, int64_t capacity, const unsigned short* format, ...);
int PrintFormattedWideV(unsigned short* buffer, int64_t capacity, const unsigned short* format, va_list values);

// The result is that of sscanf, or 0 for a null text or format.
[[gnu::format(scanf, 2, 3)]] int ScanFormatted(const char* text, const char* format, ...);
[[gnu::format(scanf, 2, 0)]] int ScanFormattedV(const char* text, const char* format, va_list fields);
int ScanFormattedWide(const unsigned short* text, const unsigned short* format, ...);
int ScanFormattedWideV(const unsigned short* text, const unsigned short* format, va_list fields);

inline constexpr auto& ScanFormattedText = ScanFormatted;
inline constexpr auto& ScanFormattedWideText = ScanFormattedWide;
