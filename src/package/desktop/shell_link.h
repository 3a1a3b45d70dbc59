#pragma once

// Writes a Windows shortcut in the format MS-SHLLINK. The target is a file or folder whose path begins with a drive
// letter and ':'. The working folder, the icon file, the description and the arguments may be null.
bool WriteShellLink(const char* linkPath, const char* target, const char* workingFolder, const char* iconFile,
                    int iconIndex, const char* description, bool asAdministrator, const char* arguments);
