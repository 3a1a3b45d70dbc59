// The running program's own file.
#pragma once

#include "base/guardchar.h"

class cFileIOTarget;

inline constexpr char kManagerIconPath[] = "/usr/share/pixmaps/pyx-soft-manager.png";

// The real executable. `argv0` counts only where /proc is missing, and never when it is a bare name.
_guardchar<char> GetOwnProgramPath(const char* argv0);

inline bool IsDotRelative(const _guardchar<char>& path)
{
    return path.View().starts_with("./");
}
// Takes a path that begins with "./" from the program's folder. False, and unchanged, unless a regular file is there.
bool FindBesideProgram(const char* programPath, _guardchar<char>& path);

// Writes the program as it was built, that is without what a patcher has changed or appended, and the manager's icon
// file. After a failure the destination holds a part of it.
bool WriteManagerCopy(const char* programPath, cFileIOTarget& destination);
