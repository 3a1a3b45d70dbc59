#include "base/text/date_text.h"

#include "base/text/characters.h"
#include "base/text/date_time.h"
#include "base/text/formatted.h"
#include "base/text/text_functions.h"

#include <span>

namespace {

constexpr int kNameLength = 3;
constexpr const char* kDayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

enum class eFieldOrder { YearFirst, DayFirst };

bool Format(int32_t seconds, char* buffer, int64_t size, const char* format, eFieldOrder order)
{
    if (!buffer || size < 1)
        return false;
    if (seconds == 0 || seconds == -1) {
        CopyBounded(buffer, size, "-");
        return true;
    }
    sDateTime date;
    SecondsToDateTime(static_cast<uint32_t>(seconds), date);
    const bool dayFirst = order == eFieldOrder::DayFirst;
    PrintFormatted(buffer, size, format, dayFirst ? date.day : date.year, date.month, dayFirst ? date.year : date.day,
                   date.hour, date.minute, date.second);
    return true;
}

// Reads the fields of a mail date in turn, and never steps over the terminator.
template <typename Char>
class _dateparser
{
public:
    explicit _dateparser(const Char* text) : m_next(text) {}

    bool Parse(uint32_t& localSeconds)
    {
        sDateTime date;
        int zoneSeconds = 0;
        if (!m_next || !ReadDate(date) || !ReadTime(date) || !ReadZone(zoneSeconds))
            return false;
        localSeconds = UtcToLocalSeconds(static_cast<uint32_t>(DateTimeToSeconds(date)) - zoneSeconds);
        return true;
    }

private:
    bool ReadDate(sDateTime& date)
    {
        SkipSpace();
        ReadName(kDayNames);
        const int dayDigits = ReadNumber(date.day, 2);
        const bool spaced = SkipSpace();
        if (dayDigits == 0 || (dayDigits == 1 && !spaced))
            return false;
        date.month = ReadName(kMonthNames);
        return date.month != 0 && ReadNumber(date.year, 4) == 4;
    }

    bool ReadTime(sDateTime& date)
    {
        SkipSpace();
        if (!ReadNumber(date.hour, 2) || !Take(':') || !ReadNumber(date.minute, 2))
            return false;
        return !Take(':') || ReadNumber(date.second, 2);
    }

    bool ReadZone(int& seconds)
    {
        if (!SkipSpace())
            return false;
        const int sign = Take('+') ? 1 : Take('-') ? -1 : 0;
        int hours = 0, minutes = 0;
        if (sign == 0 || ReadNumber(hours, 2) != 2 || ReadNumber(minutes, 2) == 1)
            return false;
        seconds = sign * (hours * 60 + minutes) * 60;
        return true;
    }

    // Gives the name's number from 1, or 0. The character after a name is passed whatever it is.
    uint8_t ReadName(std::span<const char* const> names)
    {
        for (uint8_t i = 0; i < names.size(); ++i)
            if (m_next[0] == names[i][0] && m_next[1] == names[i][1] && m_next[2] == names[i][2]) {
                m_next += kNameLength;
                if (*m_next)
                    ++m_next;
                SkipSpace();
                return i + 1;
            }
        return 0;
    }

    // Gives the number of digits read.
    template <typename Field>
    int ReadNumber(Field& field, int mostDigits)
    {
        int digits = 0;
        for (field = 0; digits < mostDigits && IsDecimalDigit(*m_next); ++digits)
            field = static_cast<Field>(field * 10 + (*m_next++ - '0'));
        return digits;
    }

    bool Take(char character)
    {
        if (*m_next != character)
            return false;
        ++m_next;
        return true;
    }

    bool SkipSpace()
    {
        const Char* start = m_next;
        while (IsSpaceWide(*m_next))
            ++m_next;
        return m_next != start;
    }

    const Char* m_next;
};

} // namespace

bool FormatDateTimeCompact(int32_t seconds, char* buffer, int64_t size)
{
    return Format(seconds, buffer, size, "%04d%02d%02d%02d%02d%02d", eFieldOrder::YearFirst);
}

bool FormatDateTimeISO(int32_t seconds, char* buffer, int64_t size)
{
    return Format(seconds, buffer, size, "%04d-%02d-%02d %02d:%02d:%02d", eFieldOrder::YearFirst);
}

bool FormatDateTimeDMY(int32_t seconds, char* buffer, int64_t size)
{
    return Format(seconds, buffer, size, "%02d.%02d.%04d %02d:%02d:%02d", eFieldOrder::DayFirst);
}

bool FormatDateTimeYMD(int32_t seconds, char* buffer, int64_t size)
{
    return Format(seconds, buffer, size, "%04d/%02d/%02d %02d:%02d:%02d", eFieldOrder::YearFirst);
}

bool ParseDateText(const char* text, uint32_t& localSeconds)
{
    return _dateparser(text).Parse(localSeconds);
}

bool WideParseDateText(const unsigned short* text, uint32_t& localSeconds)
{
    return _dateparser(text).Parse(localSeconds);
}
