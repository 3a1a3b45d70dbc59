// Dates as text.
#pragma once

#include <cstdint>

// These write the time in UTC, cut to the size, or "-" for 0 and -1, which mean "no time". False without a buffer.
bool FormatDateTimeCompact(int32_t seconds, char* buffer, int64_t size); // 20240229123015
bool FormatDateTimeISO(int32_t seconds, char* buffer, int64_t size);     // 2024-02-29 12:30:15
bool FormatDateTimeDMY(int32_t seconds, char* buffer, int64_t size);     // 29.02.2024 12:30:15
bool FormatDateTimeYMD(int32_t seconds, char* buffer, int64_t size);     // 2024/02/29 12:30:15

inline constexpr auto& FormatDateTimeISOText = FormatDateTimeISO;
inline constexpr auto& FormatDateTimeDMYText = FormatDateTimeDMY;

// Reads "Tue, 15 Nov 1994 08:12:31 +0200" into local seconds. The day name and the second are optional; the zone must
// be a number. On failure the output is untouched.
bool ParseDateText(const char* text, uint32_t& localSeconds);
bool WideParseDateText(const unsigned short* text, uint32_t& localSeconds);
