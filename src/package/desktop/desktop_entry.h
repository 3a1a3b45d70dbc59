// The files through which a desktop's menus list a program.
#pragma once

#include "base/guardchar.h"

#include <string>
#include <string_view>

// Whether a file name of the applications folder is one that DesktopEntryPath gives.
bool IsDesktopEntryName(std::string_view fileName);

// Where the entry named `name` goes: the applications folder, under a file name made from the name. False when there
// is no such folder or no name.
bool DesktopEntryPath(const char* name, _guardchar<char>& path);

// The whole file. False when the program, the categories or the name is missing; the rest may be null.
bool DesktopFileText(std::string& text, const char* program, const char* categories, const char* name, const char* icon,
                     const char* comment, bool asRoot, const char* arguments);

// Writes the entry into the applications folder, under a file name made from `name`. `path` is set as soon as that name
// is known, also when writing then fails. The icon, the comment and the arguments may be null.
bool WriteDesktopEntry(_guardchar<char>& path, const char* name, const char* categories, const char* program,
                       const char* icon, const char* comment, bool asRoot, const char* arguments);

// A failed write leaves the partly written file.
bool WriteDesktopFile(const char* path, const char* program, const char* categories, const char* name, const char* icon,
                      const char* comment, bool asRoot, const char* arguments);

inline const char* GetShortcutKind()
{
    return "desktop";
}
