#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The characters that the user typed in quick succession, to find a row by the start of its text.
class cTypeAhead
{
public:
    // True when the character begins a new search.
    bool Add(unsigned short character, uint32_t nowMs);
    // Whether the UTF-8 text begins with the characters, in either case.
    bool Matches(const char* text) const;

private:
    static constexpr uint32_t kLongestPauseMs = 400;
    static constexpr size_t kCapacity = 10;

    std::array<unsigned short, kCapacity> m_lowered{};
    size_t m_count = 0;
    uint32_t m_lastMs = 0;
};
