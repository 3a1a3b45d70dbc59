#include "base/text/text_functions.h"

#include "base/text/characters.h"
#include "base/text/text_span.h"

#include <cstring>
#include <functional>

namespace {

constexpr int64_t kNoLimit = INT64_MAX;

// What an element is compared as.
constexpr auto kAsItIs = [](unsigned short unit) { return unit; };
constexpr auto kLoweredSigned = [](char byte) { return static_cast<signed char>(ToLowerChar(byte)); };
constexpr auto kLoweredUnsigned = [](char byte) { return static_cast<unsigned char>(ToLowerChar(byte)); };

template <typename Char>
int64_t FirstNonSpaceOf(std::span<const Char> text)
{
    const auto found = std::ranges::find_if_not(text, IsSpaceWide);
    return found == text.end() ? -1 : found - text.begin();
}

template <typename Char>
int64_t TrimmedLengthOf(std::span<const Char> text)
{
    return text.rend() - std::find_if_not(text.rbegin(), text.rend(), IsSpaceWide);
}

template <typename Char>
int CopyTerminated(Char* buffer, int64_t size, const Char* text, int64_t length)
{
    if (!buffer || !text || size < 1)
        return 0;
    const int64_t count = LengthWithin(text, length < 0 ? size - 1 : std::min(length, size - 1));
    std::memmove(buffer, text, static_cast<size_t>(count) * sizeof(Char));
    buffer[count] = 0;
    return 0;
}

template <typename Char, typename Key>
int CompareToTerminator(const Char* a, const Char* b, int64_t limit, Key key)
{
    for (int64_t i = 0; i < limit; ++i) {
        const int difference = key(a[i]) - key(b[i]);
        if (difference != 0)
            return difference < 0 ? -1 : 1;
        if (!a[i])
            break;
    }
    return 0;
}

template <typename Char, typename Key>
bool HasPrefix(const Char* text, const char* literal, int64_t n, Key key)
{
    if (!text || !literal)
        return n <= 0;
    for (int64_t i = 0; i < n; ++i)
        if (!text[i] || key(text[i]) != static_cast<unsigned char>(literal[i]))
            return false;
    return true;
}

template <typename Char, typename Key>
const Char* Find(const Char* text, const Char* pattern, int64_t textLength, int64_t patternLength, Key key)
{
    if (!pattern && patternLength != -1)
        return nullptr;
    const auto wanted = TextSpan(pattern, patternLength);
    if (wanted.empty())
        return text;
    const auto found = std::ranges::search(TextSpan(text, textLength), wanted, std::ranges::equal_to(), key, key);
    return found.empty() ? nullptr : found.data();
}

} // namespace

int64_t WideLength(const unsigned short* text)
{
    return text ? LengthWithin(text, kNoLimit) : 0;
}

int64_t TextLength(const char* text, int64_t length)
{
    if (!text)
        return 0;
    return length == -1 ? static_cast<int64_t>(std::strlen(text)) : length;
}

int64_t TextLength(const unsigned short* text, int64_t length)
{
    return !text || length == -1 ? WideLength(text) : length;
}

int64_t FirstNonSpace(const char* text, int64_t length)
{
    return FirstNonSpaceOf(TextSpan(text, length));
}

int64_t WideFirstNonSpace(const unsigned short* text, int64_t length)
{
    return FirstNonSpaceOf(TextSpan(text, length));
}

int64_t TrimmedLength(const char* text, int64_t length)
{
    return TrimmedLengthOf(TextSpan(text, length));
}

int64_t WideTrimmedLength(const unsigned short* text, int64_t length)
{
    return TrimmedLengthOf(TextSpan(text, length));
}

int CopyBounded(char* buffer, int64_t size, const char* text)
{
    return CopyTerminated(buffer, size, text, -1);
}

int WideCopyBounded(unsigned short* buffer, int64_t size, const unsigned short* text)
{
    return CopyTerminated(buffer, size, text, -1);
}

int CopyTextBounded(char* buffer, int64_t size, const char* text, int64_t length)
{
    return CopyTerminated(buffer, size, text, length);
}

int WideCopyTextBounded(unsigned short* buffer, int64_t size, const unsigned short* text, int64_t length)
{
    return CopyTerminated(buffer, size, text, length);
}

int WideAppendBounded(unsigned short* buffer, int64_t size, const unsigned short* text)
{
    if (!buffer || size < 1)
        return 0;
    const int64_t kept = LengthWithin(buffer, size - 1);
    return WideCopyBounded(buffer + kept, size - kept, text);
}

int64_t CopyTextN(const char* text, int64_t length, char* buffer, int64_t size)
{
    if (!buffer || size < 1)
        return 0;
    const int64_t count = std::clamp<int64_t>(TextLength(text, length), 0, size - 1);
    if (count > 0)
        std::memmove(buffer, text, static_cast<size_t>(count));
    buffer[count] = 0;
    return count;
}

int CompareNoCase(const char* a, const char* b)
{
    return a && b ? CompareToTerminator(a, b, kNoLimit, kLoweredSigned) : -1;
}

int CompareNoCaseN(const char* a, const char* b, int64_t n)
{
    return a && b && n != 0 ? CompareToTerminator(a, b, n, kLoweredUnsigned) : -1;
}

int CompareNoCaseLen(const char* a, const char* b, int64_t n)
{
    if (!a || !b)
        return 1;
    for (int64_t i = 0; i < n; ++i)
        if (const int order = CompareToTerminator(a + i, b + i, 1, kLoweredSigned))
            return order;
    return 0;
}

int WideCompare(const unsigned short* a, const unsigned short* b)
{
    return a && b ? CompareToTerminator(a, b, kNoLimit, kAsItIs) : 1;
}

int WideCompareNoCase(const unsigned short* a, const unsigned short* b)
{
    return WideCompareNoCaseN(a, b, kNoLimit);
}

int WideCompareNoCaseN(const unsigned short* a, const unsigned short* b, int64_t n)
{
    return a && b && n != 0 ? CompareToTerminator(a, b, n, ToLowerWide) : -1;
}

int WideCompareNoCaseMax(const unsigned short* a, const unsigned short* b, int64_t n)
{
    return WideCompareNoCaseN(a, b, std::max<int64_t>(n, 1));
}

bool PrefixEqualsNoCase(const char* text, const char* lowerCaseLiteral, int64_t n)
{
    return HasPrefix(text, lowerCaseLiteral, n, kLoweredUnsigned);
}

bool WidePrefixEqualsNoCase(const unsigned short* text, const char* lowerCaseLiteral, int64_t n)
{
    return HasPrefix(text, lowerCaseLiteral, n, ToLowerWide);
}

const char* FindTextN(const char* text, const char* pattern, int64_t n)
{
    if (!text || !pattern || !*pattern)
        return nullptr;
    const size_t length = static_cast<size_t>(LengthWithin(text, n));
    return static_cast<const char*>(memmem(text, length, pattern, std::strlen(pattern)));
}

const char* FindByteN(const void* buffer, int byte, int64_t n)
{
    return buffer && n > 0 ? static_cast<const char*>(std::memchr(buffer, byte, static_cast<size_t>(n))) : nullptr;
}

const char* FindNoCase(const char* text, const char* pattern, int64_t textLength, int64_t patternLength)
{
    return pattern ? Find(text, pattern, textLength, patternLength, kLoweredUnsigned) : nullptr;
}

const unsigned short* WideFind(const unsigned short* text, const unsigned short* pattern, int64_t textLength,
                               int64_t patternLength)
{
    return Find(text, pattern, textLength, patternLength, kAsItIs);
}

const unsigned short* WideFindNoCase(const unsigned short* text, const unsigned short* pattern, int64_t textLength,
                                     int64_t patternLength)
{
    return Find(text, pattern, textLength, patternLength, ToLowerWide);
}

const unsigned short* WideFindChar(const unsigned short* text, unsigned short unit)
{
    for (; text && *text; ++text)
        if (*text == unit)
            return text;
    return nullptr;
}

const unsigned short* WideFindLast(const unsigned short* text, unsigned short unit)
{
    for (int64_t i = WideLength(text); text && i >= 0; --i)
        if (text[i] == unit)
            return text + i;
    return nullptr;
}

bool IsAllZero(const void* buffer, int64_t size)
{
    return buffer && std::ranges::none_of(TextSpan(static_cast<const char*>(buffer), std::max<int64_t>(size, 0)),
                                          std::identity());
}
