/*
 * Checks conversions between seconds, date fields and file times against the C library, then the
 * formatting and parsing of date texts. Tests that depend on local time set a fixed zone first, so
 * that their results do not vary with the machine.
 */
#include "base/text/date_text.h"
#include "base/text/date_time.h"

#include "support/tools.h"
#include "texts.h"

#include <gtest/gtest.h>

namespace {

// The C library's zone, for the length of a test.
class cScopedZone
{
public:
    // The library takes over a changed TZ once tzset is called.
    explicit cScopedZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }
    ~cScopedZone()
    {
        unsetenv("TZ");
        tzset();
    }
};

// One hour ahead of UTC, and two from the last Sunday in March to the last in October. The rule is
// spelled out, so no zone database is needed.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

uint32_t Seconds(const sDateTime& date)
{
    return DateTimeToSeconds(date);
}

} // namespace

TEST(Dates, EveryDayUntil2106AgreesWithTheCLibrary)
{
    // The step is one second short of a day, so no day is skipped and the time of day shifts with
    // each step. The counter has 64 bits because a 32-bit one would wrap round and never end the
    // loop.
    for (uint64_t seconds = 0; seconds <= UINT32_MAX; seconds += 86399) {
        sDateTime d;
        SecondsToDateTime(static_cast<uint32_t>(seconds), d);
        tm fields{d.second, d.minute, d.hour, d.day, d.month - 1, d.year - 1900, 0, 0, 0, 0, nullptr};
        ASSERT_EQ(static_cast<uint64_t>(timegm(&fields)), seconds);
        ASSERT_EQ(Seconds(d), seconds);
        ASSERT_EQ(FileTimeToSeconds(DateTimeToFileTime(d)), seconds);
    }
    // File times count units of 100 ns from 1601, so one second adds 10000000.
    EXPECT_EQ(SecondsToFileTime(1, 0), 116444736010000000u);
}

TEST(Dates, FieldsOutOfRangeAreHarmless)
{
    // Dates before 1970 give 0. Day 0 is the last day of the month before, month 0 counts as
    // January, and month 255 as the month after December.
    EXPECT_EQ(Seconds({1969, 12, 31}), 0u);
    EXPECT_EQ(Seconds({2000, 3, 0}), Seconds({2000, 2, 29}));
    EXPECT_EQ(Seconds({2000, 0, 1}), Seconds({2000, 1, 1}));
    EXPECT_EQ(Seconds({2000, 255, 1}), Seconds({2001, 1, 1}));
}

TEST(Dates, LocalTimeFollowsTheZone)
{
    const cScopedZone zone(kCentralEurope);
    const uint32_t winter = Seconds({2024, 1, 15}), summer = Seconds({2024, 7, 15});
    // The offset leaves out daylight saving, so it is 60 in whichever season the test runs.
    EXPECT_EQ(LocalUtcOffsetMinutes(), 60);
    EXPECT_EQ(UtcToLocalSeconds(winter), winter + 3600);
    EXPECT_EQ(LocalToUtcSeconds(summer), summer - 7200);
    EXPECT_EQ(ApplyDaylightShift(winter), winter - 3600);
    EXPECT_EQ(ApplyDaylightShift(summer), summer);
}

TEST(Dates, Formats)
{
    const int32_t leapDay = 1709209815;
    const struct {
        bool (*format)(int32_t, char*, int64_t);
        int32_t seconds;
        size_t size;
        // The seconds are read as unsigned, so -2 lies in 2106, while 0 prints as a dash. Size 11
        // holds the ten characters of the date and the terminator.
        const char* text;
    } cases[] = {
        {FormatDateTimeCompact, leapDay, 20, "20240229123015"},
        {FormatDateTimeISO, leapDay, 20, "2024-02-29 12:30:15"},
        {FormatDateTimeDMY, leapDay, 20, "29.02.2024 12:30:15"},
        {FormatDateTimeYMD, leapDay, 11, "2024/02/29"},
        {FormatDateTimeISO, -2, 20, "2106-02-07 06:28:14"},
        {FormatDateTimeISO, 0, 2, "-"},
        {FormatDateTimeISO, -1, 1, ""},
    };
    for (const auto& c : cases) {
        std::vector<char> buffer(c.size, '?');
        EXPECT_TRUE(c.format(c.seconds, buffer.data(), c.size));
        EXPECT_STREQ(buffer.data(), c.text);
    }
}

TEST(Dates, ParsesWhatDatePrintsIntoLocalSeconds)
{
    const cScopedZone zone(kCentralEurope);
    const uint32_t moment = 784879951;
    // One moment written in three zones must give the same result, UTC plus the reader's winter
    // hour.
    for (const std::string writerZone : {"UTC0", "IST-5:30", "PST8"}) {
        const std::string text = RunTool("TZ=" + writerZone + " date -R -d @" + std::to_string(moment));
        uint32_t narrow = 0, wide = 0;
        EXPECT_TRUE(ParseDateText(text.c_str(), narrow) && WideParseDateText(Widened(text).data(), wide)) << text;
        EXPECT_EQ(narrow, moment + 3600) << text;
        EXPECT_EQ(wide, narrow);
    }
    uint32_t seconds = 0;
    // Weekday and seconds may be missing, and one digit is enough for day, hour and minute. The
    // offset +01 equals the local one, so the time stays 8:02.
    EXPECT_TRUE(ParseDateText(" 5 Nov 1994 8:2 +01", seconds));
    EXPECT_EQ(seconds, Seconds({1994, 11, 5, 8, 2, 0}));
}

TEST(Dates, RefusesOtherTexts)
{
    // The first three texts end too early. The others lack the blank after the day, the month's
    // spelling, a four-digit year, a numeric zone, the blank before the zone, or its second digit.
    for (const char* text : {"", "Tue", "15 Nov", "5Nov 1994 08:12 +02", "15 NOV 1994 08:12 +02", "15 Nov 94 08:12 +02",
                             "15 Nov 1994 08:12:31 GMT", "15 Nov 1994 08:12+02", "15 Nov 1994 08:12 +2"}) {
        uint32_t seconds = 7;
        EXPECT_FALSE(ParseDateText(text, seconds)) << text;
        // A refused text leaves the caller's value as it was.
        EXPECT_EQ(seconds, 7u);
    }
}
