#include "base/text/conversions.h"

#include "base/charset/code_page.h"
#include "base/charset/utf8.h"
#include "base/text/text_span.h"

#include <cstring>
#include <vector>

namespace {

// A null buffer asks for the count.
int64_t Transcode(const char* text, int64_t length, int from, char* buffer, int64_t size, int to)
{
    std::vector<unsigned short> units(static_cast<size_t>(CountWideUnits(text, length, from)));
    if (units.empty())
        return 0;
    const int64_t count = ConvertToWide(text, length, units.data(), std::ssize(units), from);
    return ConvertFromWide(units.data(), length == -1 ? -1 : count, buffer, size, to);
}

// Copies the terminator too, when it lies within both limits.
int64_t CopyUnconverted(const char* text, int64_t length, char* buffer, int64_t size)
{
    const int64_t limit = length == -1 ? size : std::min(size, length);
    if (text && buffer && limit > 0)
        std::memmove(buffer, text, static_cast<size_t>(std::min(LengthWithin(text, limit) + 1, limit)));
    return 0;
}

} // namespace

int64_t Utf8LengthOfWide(const unsigned short* text, int64_t length)
{
    return CountCodePageBytes(text, length, kCodePageUtf8);
}

int64_t WideLengthOfUtf8(const char* text, int64_t length)
{
    return CountWideUnits(text, length, kCodePageUtf8);
}

int64_t WideToUtf8Text(const unsigned short* text, int64_t length, char* buffer, int64_t size)
{
    if (!buffer || size < 1)
        return 0;
    const int64_t count = EncodeWholeUtf8(text, length, buffer, size - 1);
    buffer[count] = 0;
    return count;
}

int64_t Utf8ToWideText(const char* text, int64_t length, unsigned short* buffer, int64_t capacity)
{
    if (!buffer || capacity < 1)
        return 0;
    const int64_t count = DecodeUtf8(buffer, capacity - 1, text, length);
    buffer[count] = 0;
    return count;
}

int64_t Utf8ToCodePageLength(const char* text, int64_t length, int codePage)
{
    return codePage == kCodePageUtf8 ? TextLength(text, length) : Utf8ToCodePage(text, length, nullptr, 0, codePage);
}

int64_t Utf8ToCodePage(const char* text, int64_t length, char* buffer, int64_t size, int codePage)
{
    if (codePage == kCodePageUtf8)
        return CopyUnconverted(text, length, buffer, size);
    return Transcode(text, length, kCodePageUtf8, buffer, size, codePage);
}

int64_t CodePageToUtf8Length(const char* text, int64_t length, int codePage)
{
    return codePage == kCodePageUtf8 ? TextLength(text, length) : CodePageToUtf8(text, length, nullptr, 0, codePage);
}

int64_t CodePageToUtf8(const char* text, int64_t length, char* buffer, int64_t size, int codePage)
{
    if (codePage == kCodePageUtf8)
        return CopyUnconverted(text, length, buffer, size);
    return Transcode(text, length, codePage, buffer, size, kCodePageUtf8);
}
