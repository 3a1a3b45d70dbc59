#include "controls/progress/progress_status.h"

#include "base/text/formatted.h"

namespace {

constexpr int kMaxStatusBytes = 255;

struct sDuration {
    explicit sDuration(uint32_t milliseconds)
        : hours(milliseconds / 3600000), minutes(milliseconds / 60000 % 60), seconds(milliseconds / 1000 % 60)
    {}

    int hours, minutes, seconds;
};

bool ContinuesCharacter(char byte)
{
    return (byte & 0xC0) == 0x80;
}

template <typename... Values>
_guardchar<char> FormatStatus(const char* format, Values... values)
{
    // The byte after the limit tells whether the cut splits a character.
    char text[kMaxStatusBytes + 2] = {};
    if (format)
        PrintFormatted(text, sizeof text, format, values...);
    int length = kMaxStatusBytes;
    while (length > 0 && ContinuesCharacter(text[length]))
        --length;
    return {text, length};
}

} // namespace

int ProgressValueOf(double percent)
{
    return static_cast<int>(percent * (kProgressRange / 100));
}

_guardchar<char> StatusWithEstimate(const char* format, const char* caption, double percent, uint32_t elapsedMs)
{
    const sDuration used(elapsedMs);
    const sDuration left(static_cast<uint32_t>(std::min<double>(UINT32_MAX, elapsedMs / percent * (100 - percent))));
    const double shownPercent = ProgressValueOf(percent) * 100.0 / kProgressRange;
    return FormatStatus(format, caption, shownPercent, used.hours, used.minutes, used.seconds, left.hours, left.minutes,
                        left.seconds);
}

_guardchar<char> StatusWithoutEstimate(const char* format, const char* caption, uint32_t elapsedMs)
{
    const sDuration used(elapsedMs);
    return FormatStatus(format, caption, used.hours, used.minutes, used.seconds);
}
