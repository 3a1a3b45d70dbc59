#pragma once

#include "base/guardchar.h"

// Where the package manager is installed.
inline constexpr char kManagerProgramPath[] = "/usr/bin/pkgdeck";

inline bool GetManagerProgramPath(_guardchar<char>& path)
{
    path = kManagerProgramPath;
    return true;
}
