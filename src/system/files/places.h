#pragma once

// The standard folders. Unless noted, the output changes only on success.

#include "base/guardchar.h"

bool GetHomeDirectory(_guardchar<char>& path);
bool GetTempDirectory(_guardchar<char>& path);
// Ends with '/'. The output is set even when the folder is missing.
bool GetApplicationsDirectory(_guardchar<char>& path);

// /etc/pyxcfg/<name>, which is created, readable for everyone, when it is missing and the caller has the right.
bool GetSharedConfigDirectory(const char* name, _guardchar<char>& path);
// <home>/.<name>, which is created when it is missing. When that fails the output is the home folder.
bool GetUserConfigDirectory(const char* name, _guardchar<char>& path);
