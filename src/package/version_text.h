#pragma once

// A package's version as a scenario and the update server write it: two to four numbers from 0 to 65535, each of
// decimal digits, with a dot between them, and nothing else but blanks around the whole. Any thread may call it.

#include <array>
#include <cstdint>
#include <string_view>

enum class eVersionText { Read, TooFewNumbers, NumberOutOfRange, TextAfter };

struct sVersionText {
    eVersionText result = eVersionText::TooFewNumbers;
    // The parts that the text gives, from the most significant.
    std::array<uint16_t, 4> parts{};
    int count = 0;
};

sVersionText ReadVersionText(std::string_view text);
