#pragma once

// Settings files on disk. Files are only ever replaced whole by a rename, so readers take no lock and see the old tree
// or the new one. Saves take turns through a lock file beside the settings file that only the store's owner can open,
// so that no other user can hold them back.

#include "system/settings/config_node.h"

#include <optional>

// Differs whenever a file was written or replaced. The default equals no file's.
struct sFileStamp {
    uint64_t device = 0, inode = 0;
    int64_t size = -1, seconds = 0, nanoseconds = 0;

    bool operator==(const sFileStamp&) const = default;
};

enum class eLoadResult { Loaded, Damaged, Unreadable };

struct sLoadedSettings {
    eLoadResult result = eLoadResult::Unreadable;
    sFileStamp stamp;
    sConfigNode root; // of a damaged file, what stands before the damage
};

// Nothing unless the path names a regular file or a link, which counts as a damaged file and is never followed.
std::optional<sFileStamp> StampOfFile(const char* path);

// False for the names of the temporary files, the lock files and the damaged ones that saves leave in the folder.
bool IsSettingsFileName(std::string_view name);

// A save that was cut short leaves its replacement and its lock file beside the file. This removes those of the
// folder's files, each under the saves' turn of its file, so that no save in progress loses its own. Other side files
// of that form stay, as other writers' in the folder.
void RemoveInterruptedSaves(const char* folder);

// Fails when anything exists at the path.
bool CreateSettingsFile(const char* path);
// Needs no right to write, and never waits.
sLoadedSettings LoadSettingsFile(const char* path);
// Replaces an existing, writable file in one step, with its mode and owner; after a crash it holds the old tree or
// the new one. A damaged file is kept under another name.
bool SaveSettingsFile(const char* path, const sConfigNode& root);
// The same for a tree that was loaded and then changed: the changes are made to what the file holds at the time of the
// save, so that the changes of a process that saved in between are kept. Gives the tree that was written.
bool SaveSettingsChanges(const char* path, const sConfigNode& loaded, const sConfigNode& wanted, sConfigNode& written);
