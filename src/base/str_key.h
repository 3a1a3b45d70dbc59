#pragma once

#include "base/buffers.h"
#include "base/guardchar.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <string_view>

// The key of the string-keyed trees: a text's bytes (UTF-16 as UTF-8) in zero-padded big-endian words, so that
// comparing words gives the unsigned byte order of the texts. A length of -1 means up to the terminator.
class cStrKey
{
public:
    cStrKey() = default;
    cStrKey(std::string_view text);
    cStrKey(const char* text, int64_t length = -1);
    cStrKey(const unsigned short* text, int64_t length = -1);

    // A null or empty text leaves the key as it was.
    cStrKey& AssignText(const char* text) { return AssignUnlessEmpty(text); }
    cStrKey& AssignWide(const unsigned short* text) { return AssignUnlessEmpty(text); }

    bool operator==(const cStrKey&) const = default;
    std::strong_ordering operator<=>(const cStrKey& other) const
    {
        return std::lexicographical_compare_three_way(m_words.begin(), m_words.end(), other.m_words.begin(),
                                                      other.m_words.end());
    }
    static int Compare(const cStrKey& a, const cStrKey& b)
    {
        const auto order = a <=> b;
        return (order > 0) - (order < 0);
    }

    bool IsEmpty() const { return m_words.IsEmpty(); }
    uint32_t* Words() { return m_words.data; }
    const uint32_t* Words() const { return m_words.data; }
    int64_t WordCount() const { return m_words.count; }
    int ByteSize() const { return static_cast<int>(m_words.Size() * sizeof(uint32_t)); }
    int TextLength() const;

    // Both give `ByteSize` bytes: the text and its zero padding.
    void ToBytes(_typebuf<unsigned char>& bytes) const;
    void WriteBytes(void* destination) const;
    // The text with a terminator, never null.
    _guardchar<char> ToText() const;

private:
    cStrKey& AssignUnlessEmpty(cStrKey key);

    _typebuf<uint32_t> m_words;
};
