// The platform and encoding numbers of the 'name' and 'cmap' tables.
#pragma once

#include <cstdint>

inline constexpr uint16_t kPlatformUnicode = 0;
inline constexpr uint16_t kPlatformMacintosh = 1;
inline constexpr uint16_t kPlatformIso = 2;
inline constexpr uint16_t kPlatformWindows = 3;

inline constexpr uint16_t kWindowsSymbol = 0;
inline constexpr uint16_t kWindowsUnicodeBmp = 1;
inline constexpr uint16_t kWindowsUnicodeFull = 10;
