#pragma once

#include "system/io/safe_fd.h"

// Programs that run from a private folder of their own, which goes once they have ended. A keeper process, which
// outlives ours, waits for the program and then removes the folder; until then it holds a lock on the folder, by which
// a later cleanup tells a folder still in use from one whose keeper has gone (killed, or the machine restarted). Any
// thread may use these; each call is on its own.

// Makes a new folder from a mkdtemp pattern ("/tmp/name-XXXXXX", changed in place) that only this user can enter, and
// locks it. False when it could not be made; a folder made but not locked is removed again.
bool MakeKeptFolder(char* pattern, cSafeFD& lock);

// Starts the program at `path` without waiting for it, and has the folder locked by `lock` removed once the program has
// ended. False when it could not be executed or ended with an error at once; the folder is then still there.
bool StartThenRemoveFolder(const char* path, const char* folder, const cSafeFD& lock);

// Removes the folders of `parent` whose names start with `prefix`, that belong to this user and that no keeper holds.
void RemoveUnkeptFolders(const char* parent, const char* prefix);
