#pragma once

#include <cstdint>

// The groups of sUnicodeRanges::AddScript.
inline constexpr uint32_t kScriptLatin = 0;
inline constexpr uint32_t kScriptCyrillic = 1;
inline constexpr uint32_t kScriptKorean = 2;
inline constexpr uint32_t kScriptJapanese = 3;
inline constexpr uint32_t kScriptChinese = 4;

// A set of Unicode blocks, numbered as the ulUnicodeRange bits of the OpenType 'OS/2' table.
struct sUnicodeRanges {
    void Clear() { *this = {}; }
    // Unknown bits and groups are ignored.
    void Add(int bit);
    void AddScript(uint32_t group);

    bool IsEmpty() const { return low == 0 && high == 0; }
    bool Covers(const sUnicodeRanges& needed) const
    {
        return (low & needed.low) == needed.low && (high & needed.high) == needed.high;
    }

    uint64_t low = 0;
    uint64_t high = 0;
};
