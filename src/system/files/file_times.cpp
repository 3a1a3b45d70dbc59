#include "system/files/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kFirstCalendarYear = 1900;

bool SetTimesAtPath(const char* path, time_t seconds)
{
    return path && utimensat(AT_FDCWD, path, BothFileTimes(seconds).data(), 0) == 0;
}

} // namespace

sDateTime LocalDateTimeOf(time_t seconds)
{
    tm local;
    if (!localtime_r(&seconds, &local))
        return {};
    sDateTime date;
    date.year = local.tm_year + kFirstCalendarYear;
    date.month = local.tm_mon + 1;
    date.day = local.tm_mday;
    date.hour = local.tm_hour;
    date.minute = local.tm_min;
    date.second = local.tm_sec;
    return date;
}

std::optional<time_t> SecondsOfLocalDateTime(int year, int month, int day, int hour, int minute, int second)
{
    tm local = {};
    local.tm_year = year - kFirstCalendarYear;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const time_t seconds = mktime(&local);
    return seconds == -1 ? std::nullopt : std::optional(seconds);
}

std::array<timespec, 2> BothFileTimes(time_t seconds)
{
    timespec time = {};
    time.tv_sec = seconds;
    return {time, time};
}

bool GetFileTimes(const char* path, sFileTimes& times)
{
    struct stat status;
    if (!path || stat(path, &status) != 0)
        return false;
    times = {status.st_mode, LocalDateTimeOf(status.st_ctime), LocalDateTimeOf(status.st_atime),
             LocalDateTimeOf(status.st_mtime), static_cast<uint64_t>(status.st_size)};
    return true;
}

bool SetFileTimeSeconds(const char* path, uint64_t localSeconds, uint64_t secondTime, uint64_t thirdTime)
{
    const auto isUnset = [](uint64_t time) { return time == 0 || time == kNoFileTime; };
    if (localSeconds >= kNoFileTime || (localSeconds == 0 && isUnset(secondTime) && isUnset(thirdTime)))
        return false;
    return SetTimesAtPath(path, LocalToUtcSeconds(localSeconds));
}

bool SetFileDateTime(const char* path, int year, int month, int day, int hour, int minute, int second)
{
    const auto seconds = SecondsOfLocalDateTime(year, month, day, hour, minute, second);
    return seconds && SetTimesAtPath(path, *seconds);
}
