// The modes that an install gives the files that it writes. Any thread may call these.
#pragma once

#include "package/entries.h"

#include <sys/stat.h>

// A set-user-ID program, once it is root's.
inline constexpr unsigned kSetUserIdExecutable = 04555;

// Where the package names no mode, that of a new file.
unsigned PermissionsOf(const sVUZUVInstallItem& item);
// Whether the file that `status` describes has the mode, set-user-ID bit included, and for a set-user-ID program of
// root's the owner, that this install would give it. A file that another package ships too must have them already.
bool HasShippedMode(const sVUZUVInstallItem& item, const struct stat& status);
