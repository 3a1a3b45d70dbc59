// Packed versions, which are four 16-bit parts with the major one on top, and the manager's own.
#pragma once

#include "base/guardchar.h"

#include <cstdint>

inline constexpr uint64_t kUnknownVersion = UINT64_MAX;

constexpr uint64_t PackVersion(uint16_t major, uint16_t minor, uint16_t third = 0, uint16_t fourth = 0)
{
    return uint64_t{major} << 48 | uint64_t{minor} << 32 | uint64_t{third} << 16 | fourth;
}

constexpr uint16_t MajorVersionOf(uint64_t version)
{
    return version >> 48;
}

constexpr uint64_t GetOwnVersion()
{
    return PackVersion(1, 14);
}

// "2.1", "2.1.3" or "2.1.0.4".
_guardchar<char> FormatVersion(uint64_t version);

// The version mode: prints 16 hexadecimal digits. Gives the exit code.
int PrintVersion();
// Runs another copy of the manager in its version mode, and waits for it. Any failure gives kUnknownVersion.
uint64_t QueryManagerVersion(const char* path);
