#pragma once

#include "base/text/text_functions.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

// The string of everything that keeps a text: `_guardchar<char>` for UTF-8 and `_guardchar<unsigned short>` for UTF-16.
// It owns one zero-terminated block. A null block and a block with only the terminator are both empty, but callers
// tell "no text" from "empty text" by the pointer. Every assignment may read from the string's own text, and a length
// of -1 means up to the terminator.
template <typename T>
class _guardchar
{
    static constexpr bool kNarrow = std::same_as<T, char>;
    static constexpr bool kWide = std::same_as<T, unsigned short>;
    static_assert(kNarrow || kWide);

public:
    T* text = nullptr; // from array new

    constexpr _guardchar() = default;
    _guardchar(const T* source) { Assign(source); }
    _guardchar(const T* source, int64_t count) { AssignN(source, count); }
    explicit _guardchar(std::string_view source) requires kNarrow { Assign(source); }
    _guardchar(const _guardchar& other) { Assign(other.text); }
    _guardchar(_guardchar&& other) noexcept : text(std::exchange(other.text, nullptr)) {}
    ~_guardchar() { delete[] text; }

    _guardchar& operator=(const _guardchar& other) { return *this = other.text; }
    _guardchar& operator=(_guardchar&& other) noexcept
    {
        Adopt(std::exchange(other.text, nullptr));
        return *this;
    }
    _guardchar& operator=(const T* source)
    {
        Assign(source);
        return *this;
    }
    _guardchar& operator=(std::string_view source) requires kNarrow
    {
        Assign(source);
        return *this;
    }

    // The text, never null.
    const T* Text() const { return text ? text : &kTerminator; }
    bool IsNull() const { return !text; }
    bool IsEmpty() const { return !*Text(); }
    int64_t Length() const { return TextLength(text); }
    std::span<const T> Span() const { return {Text(), static_cast<size_t>(Length())}; }
    std::string_view View() const requires kNarrow { return Text(); }

    // By content: both forms of the empty string are equal.
    bool operator==(const _guardchar& other) const { return std::ranges::equal(Span(), other.Span()); }
    bool operator==(const T* other) const
    {
        return std::ranges::equal(Span(), std::span(other, static_cast<size_t>(TextLength(other))));
    }

    void Clear() { Adopt(nullptr); }
    // Replaces the text by `length` + 1 zeros for the caller to fill.
    T* Allocate(int64_t length);

    // A null source leaves the string null.
    void Assign(const T* source) { AssignN(source, -1); }
    // Copies at most `count` elements, and none after a terminator, into a block with room for `count`.
    void AssignN(const T* source, int64_t count);
    void Assign(std::string_view source) requires kNarrow
    {
        AssignN(source.empty() ? "" : source.data(), static_cast<int64_t>(source.size()));
    }

    // The conversions always leave a block, also for a null source.
    void AssignFromWide(const unsigned short* source, int64_t length, int codePage) requires kNarrow;
    void AssignUtf8FromWide(const unsigned short* source, int64_t length = -1) requires kNarrow;
    void AssignUtf8FromCodePage(const char* source, int64_t length, int codePage) requires kNarrow;
    void AssignFromCodePage(const char* source, int64_t length, int codePage) requires kWide;
    void AssignFromUtf8(const char* source, int64_t length = -1) requires kWide;

    // The lower-case copy. A null source gives an empty block in UTF-8 and null in UTF-16.
    void AssignLower(const _guardchar& source);

private:
    static constexpr T kTerminator = 0;

    void Adopt(T* block) { delete[] std::exchange(text, block); }
};

extern template class _guardchar<char>;
extern template class _guardchar<unsigned short>;

_guardchar<unsigned short> WideFromUtf8(const char* text, int64_t length = -1);
_guardchar<char> Utf8FromWide(const unsigned short* text, int64_t length = -1);
