#pragma once

#include "system/io/safe_fd.h"

#include <string>

// Programs that run from a private folder of their own, which goes once they have ended. A keeper process, which
// outlives ours, waits for the program and then removes the folder; until then it holds a lock on the folder, by which
// a later cleanup tells a folder still in use from one whose keeper has gone (killed, or the machine restarted). Any
// thread may use these; each call is on its own.

// Makes a new folder "<parent>/<prefix>kept-XXXXXX" that only this user can enter, and locks it. It is made and locked
// under a name that a cleanup leaves alone while the folder is young, and takes its kept name only then, so that no
// cleanup can remove it before its lock holds. False when it could not be made; a folder made is then removed again.
bool MakeKeptFolder(const char* parent, const char* prefix, std::string& folder, cSafeFD& lock);

// Starts the program at `path` without waiting for it, and has the folder locked by `lock` removed once the program has
// ended. False when it could not be executed or ended with an error at once; the folder is then still there.
bool StartThenRemoveFolder(const char* path, const char* folder, const cSafeFD& lock);

// Removes the folders of `parent` whose names start with `prefix`, that belong to this user and that no keeper holds:
// kept folders at once, and the others only once they are old enough. Those may be folders that are not yet locked,
// or folders that an earlier release made, whose installer still runs without a keeper.
void RemoveUnkeptFolders(const char* parent, const char* prefix);

// Seconds.
inline constexpr long kAgeOfForgottenFolders = 24 * 60 * 60;
