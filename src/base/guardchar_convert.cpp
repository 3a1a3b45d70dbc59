// The assignments of `_guardchar` that change the character set or the case.
#include "base/guardchar.h"

#include "base/charset/code_page.h"
#include "base/text/characters.h"
#include "base/text/text_functions.h"

namespace {

void Lower(_guardchar<unsigned short>& string)
{
    for (unsigned short* unit = string.text; unit && *unit; ++unit)
        *unit = ToLowerWide(*unit);
}

} // namespace

template <typename T>
void _guardchar<T>::AssignFromWide(const unsigned short* source, int64_t length, int codePage) requires kNarrow
{
    length = TextLength(source, length);
    const int64_t count = CountCodePageBytes(source, length, codePage);
    _guardchar converted;
    ConvertFromWide(source, length, converted.Allocate(count), count, codePage);
    *this = std::move(converted);
}

template <typename T>
void _guardchar<T>::AssignUtf8FromWide(const unsigned short* source, int64_t length) requires kNarrow
{
    AssignFromWide(source, length, kCodePageUtf8);
}

template <typename T>
void _guardchar<T>::AssignUtf8FromCodePage(const char* source, int64_t length, int codePage) requires kNarrow
{
    _guardchar<unsigned short> wide;
    wide.AssignFromCodePage(source, length, codePage);
    AssignUtf8FromWide(wide.text);
}

template <typename T>
void _guardchar<T>::AssignFromCodePage(const char* source, int64_t length, int codePage) requires kWide
{
    length = TextLength(source, length);
    const int64_t count = CountWideUnits(source, length, codePage);
    _guardchar converted;
    ConvertToWide(source, length, converted.Allocate(count), count, codePage);
    *this = std::move(converted);
}

template <typename T>
void _guardchar<T>::AssignFromUtf8(const char* source, int64_t length) requires kWide
{
    AssignFromCodePage(source, length, kCodePageUtf8);
}

template <typename T>
void _guardchar<T>::AssignLower(const _guardchar& source)
{
    if constexpr (kWide) {
        *this = source;
        Lower(*this);
    } else {
        _guardchar<unsigned short> wide = WideFromUtf8(source.text);
        Lower(wide);
        AssignUtf8FromWide(wide.text);
    }
}

template void _guardchar<char>::AssignFromWide(const unsigned short*, int64_t, int);
template void _guardchar<char>::AssignUtf8FromWide(const unsigned short*, int64_t);
template void _guardchar<char>::AssignUtf8FromCodePage(const char*, int64_t, int);
template void _guardchar<char>::AssignLower(const _guardchar&);
template void _guardchar<unsigned short>::AssignFromCodePage(const char*, int64_t, int);
template void _guardchar<unsigned short>::AssignFromUtf8(const char*, int64_t);
template void _guardchar<unsigned short>::AssignLower(const _guardchar&);

_guardchar<unsigned short> WideFromUtf8(const char* text, int64_t length)
{
    _guardchar<unsigned short> wide;
    wide.AssignFromUtf8(text, length);
    return wide;
}

_guardchar<char> Utf8FromWide(const unsigned short* text, int64_t length)
{
    _guardchar<char> narrow;
    narrow.AssignUtf8FromWide(text, length);
    return narrow;
}
