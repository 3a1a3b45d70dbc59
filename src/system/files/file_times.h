#pragma once

// The times of files, all in local time.

#include "base/text/date_time.h"

#include <array>
#include <ctime>
#include <optional>

struct sFileTimes {
    uint32_t mode = 0; // the whole st_mode
    sDateTime changed;
    sDateTime accessed;
    sDateTime modified;
    uint64_t size = 0;
};

// In place of a count of seconds.
constexpr uint32_t kNoFileTime = 0xFFFFFFFF;

// Follows links.
bool GetFileTimes(const char* path, sFileTimes& times);

// Both set the access and the modification time. The second and third time only decide whether a first one of 0 is
// meant: it is refused when they are 0 or kNoFileTime too.
bool SetFileTimeSeconds(const char* path, uint64_t localSeconds, uint64_t secondTime, uint64_t thirdTime);
bool SetFileDateTime(const char* path, int year, int month, int day, int hour, int minute, int second);

sDateTime LocalDateTimeOf(time_t seconds);
std::optional<time_t> SecondsOfLocalDateTime(int year, int month, int day, int hour, int minute, int second);
// An access and a modification time, as futimens takes them.
std::array<timespec, 2> BothFileTimes(time_t seconds);
