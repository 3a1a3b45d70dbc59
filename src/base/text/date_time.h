// Clocks, and conversions between dates, seconds since 1970 and file times. Any thread may call these.
// Seconds are 32 bits wide and read as unsigned, which reaches to 2106. File times count 100 ns since 1601.
#pragma once

#include <cstdint>

struct sDateTime {
    uint16_t year = 0;
    uint8_t month = 0; // from 1
    uint8_t day = 0;   // from 1
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;

    bool operator==(const sDateTime&) const = default;
};

// Milliseconds since the first call, on a clock that can't be set.
uint32_t ElapsedMs();
uint64_t NowMicroseconds();
int32_t NowSeconds();
// Gives 1.
int NowLocalDateTime(sDateTime& date);

// How far local standard time is ahead of UTC, without daylight saving.
int LocalUtcOffsetMinutes();
// Both take the zone's offset at the value given.
uint32_t UtcToLocalSeconds(uint32_t seconds);
uint32_t LocalToUtcSeconds(uint32_t seconds);
// Outside daylight saving time, takes off this year's difference between September and January.
uint32_t ApplyDaylightShift(uint32_t seconds);

// The date is UTC and its fields are not checked. Years before 1970 give 0.
int32_t DateTimeToSeconds(const sDateTime& date);
// Gives 0.
int SecondsToDateTime(uint32_t seconds, sDateTime& date);

uint64_t DateTimeToFileTime(const sDateTime& date);
uint64_t SecondsToFileTime(uint32_t low, uint32_t high = 0);
uint64_t FileTimeToSeconds(uint64_t fileTime);
int FileTimeToDateTime(uint64_t fileTime, sDateTime& date);
