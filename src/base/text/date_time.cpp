#include "base/text/date_time.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

static_assert(sizeof(time_t) == 8, "dates after 2038 need a 64-bit time_t");

constexpr int kEpochYear = 1970;
constexpr uint64_t kFileTimeOfEpoch = 116444736000000000;
constexpr uint64_t kFileTicksPerSecond = 10000000;

tm LocalFields(time_t seconds)
{
    tm fields{};
    localtime_r(&seconds, &fields);
    return fields;
}

tm UtcFields(time_t seconds)
{
    tm fields{};
    gmtime_r(&seconds, &fields);
    return fields;
}

sDateTime DateOf(const tm& fields)
{
    return {.year = static_cast<uint16_t>(fields.tm_year + 1900),
            .month = static_cast<uint8_t>(fields.tm_mon + 1),
            .day = static_cast<uint8_t>(fields.tm_mday),
            .hour = static_cast<uint8_t>(fields.tm_hour),
            .minute = static_cast<uint8_t>(fields.tm_min),
            .second = static_cast<uint8_t>(fields.tm_sec)};
}

// Reading the UTC fields as local standard time moves the moment by the zone's offset.
int StandardOffsetMinutes()
{
    const time_t now = time(nullptr);
    tm utc = UtcFields(now);
    return static_cast<int>((now - mktime(&utc)) / 60);
}

long OffsetInMonthOfThisYear(std::chrono::month month)
{
    tm fields = LocalFields(time(nullptr));
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(month)) - 1;
    mktime(&fields);
    return fields.tm_gmtoff;
}

int LeapDaysBefore(int year)
{
    return (year - 1) / 4 - (year - 1) / 100 + (year - 1) / 400;
}

// A month above 12 counts as the January after.
int DaysBefore(int year, int month)
{
    constexpr int kDaysBeforeMonth[] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    const int leapDays = LeapDaysBefore(month > 2 ? year + 1 : year) - LeapDaysBefore(kEpochYear);
    return (year - kEpochYear) * 365 + leapDays + kDaysBeforeMonth[std::min(month, 13)];
}

} // namespace

uint32_t ElapsedMs()
{
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

uint64_t NowMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t NowSeconds()
{
    return static_cast<int32_t>(time(nullptr));
}

int NowLocalDateTime(sDateTime& date)
{
    date = DateOf(LocalFields(time(nullptr)));
    return 1;
}

int LocalUtcOffsetMinutes()
{
    static const int minutes = StandardOffsetMinutes();
    return minutes;
}

uint32_t UtcToLocalSeconds(uint32_t seconds)
{
    return seconds + static_cast<uint32_t>(LocalFields(seconds).tm_gmtoff);
}

uint32_t LocalToUtcSeconds(uint32_t seconds)
{
    return seconds - static_cast<uint32_t>(LocalFields(seconds).tm_gmtoff);
}

uint32_t ApplyDaylightShift(uint32_t seconds)
{
    static const long shift =
        OffsetInMonthOfThisYear(std::chrono::September) - OffsetInMonthOfThisYear(std::chrono::January);
    return LocalFields(seconds).tm_isdst > 0 ? seconds : seconds - static_cast<uint32_t>(shift);
}

int32_t DateTimeToSeconds(const sDateTime& date)
{
    if (date.year < kEpochYear)
        return 0;
    const int64_t days = DaysBefore(date.year, date.month) + date.day - 1;
    return static_cast<int32_t>(((days * 24 + date.hour) * 60 + date.minute) * 60 + date.second);
}

int SecondsToDateTime(uint32_t seconds, sDateTime& date)
{
    date = DateOf(UtcFields(seconds));
    return 0;
}

uint64_t DateTimeToFileTime(const sDateTime& date)
{
    return SecondsToFileTime(static_cast<uint32_t>(DateTimeToSeconds(date)));
}

uint64_t SecondsToFileTime(uint32_t low, uint32_t high)
{
    return (uint64_t{high} << 32 | low) * kFileTicksPerSecond + kFileTimeOfEpoch;
}

uint64_t FileTimeToSeconds(uint64_t fileTime)
{
    return (fileTime - kFileTimeOfEpoch) / kFileTicksPerSecond;
}

int FileTimeToDateTime(uint64_t fileTime, sDateTime& date)
{
    return SecondsToDateTime(static_cast<uint32_t>(FileTimeToSeconds(fileTime)), date);
}
