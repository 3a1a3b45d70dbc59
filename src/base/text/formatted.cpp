#include "base/text/formatted.h"

#include "base/guardchar.h"
#include "base/text/conversions.h"

#include <cstdio>

namespace {

constexpr int64_t kMostBytesPerUnit = 3;

} // namespace

int PrintFormatted(char* buffer, int64_t size, const char* format, ...)
{
    va_list values;
    va_start(values, format);
    const int count = PrintFormattedV(buffer, size, format, values);
    va_end(values);
    return count;
}

int PrintFormattedV(char* buffer, int64_t size, const char* format, va_list values)
{
    const size_t room = buffer && size > 0 ? static_cast<size_t>(size) : 0;
    return std::vsnprintf(buffer, room, format ? format : "", values);
}

int PrintFormattedWide(unsigned short* buffer, int64_t capacity, const unsigned short* format, ...)
{
    va_list values;
    va_start(values, format);
    const int count = PrintFormattedWideV(buffer, capacity, format, values);
    va_end(values);
    return count;
}

int PrintFormattedWideV(unsigned short* buffer, int64_t capacity, const unsigned short* format, va_list values)
{
    if (!buffer || capacity < 1 || !format)
        return 0;
    const int64_t mostBytes = kMostBytesPerUnit * capacity;
    _guardchar<char> printed;
    const int count = PrintFormattedV(printed.Allocate(mostBytes), mostBytes + 1, Utf8FromWide(format).text, values);
    Utf8ToWideText(printed.text, -1, buffer, capacity);
    return count;
}

int ScanFormatted(const char* text, const char* format, ...)
{
    va_list fields;
    va_start(fields, format);
    const int count = ScanFormattedV(text, format, fields);
    va_end(fields);
    return count;
}

int ScanFormattedV(const char* text, const char* format, va_list fields)
{
    return text && format ? std::vsscanf(text, format, fields) : 0;
}

int ScanFormattedWide(const unsigned short* text, const unsigned short* format, ...)
{
    va_list fields;
    va_start(fields, format);
    const int count = ScanFormattedWideV(text, format, fields);
    va_end(fields);
    return count;
}

int ScanFormattedWideV(const unsigned short* text, const unsigned short* format, va_list fields)
{
    return text && format ? ScanFormattedV(Utf8FromWide(text).text, Utf8FromWide(format).text, fields) : 0;
}
