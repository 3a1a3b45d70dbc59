#include "controls/list_view/type_ahead.h"

#include "base/text/characters.h"
#include "base/text/conversions.h"

#include <algorithm>
#include <utility>

bool cTypeAhead::Add(unsigned short character, uint32_t nowMs)
{
    if (nowMs - std::exchange(m_lastMs, nowMs) > kLongestPauseMs)
        m_count = 0;
    if (m_count < kCapacity)
        m_lowered[m_count++] = ToLowerWide(character);
    return m_count == 1;
}

bool cTypeAhead::Matches(const char* text) const
{
    std::array<unsigned short, kCapacity + 1> start{};
    Utf8ToWideText(text, -1, start.data(), start.size());
    return std::equal(m_lowered.begin(), m_lowered.begin() + m_count, start.begin(),
                      [](unsigned short typed, unsigned short unit) { return typed == ToLowerWide(unit); });
}
