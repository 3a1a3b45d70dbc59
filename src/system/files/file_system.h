#pragma once

// Queries and changes by path. They hold no state, so any thread may call them, and give true on success.

#include <cstdint>

enum class ePathType : int {
    None = 0,
    File = 1,
    Directory = 2,
    Link = 3,
    BlockDevice = 4,
    CharacterDevice = 5,
    Socket = 6,
    Other = 7,
    Root = 9, // only in the listing of ListBrowseRoots
};

// Follows links, so a dangling one is None.
ePathType GetPathType(const char* path);
// Doesn't follow a final link.
ePathType GetOwnPathType(const char* path);
ePathType PathTypeOfMode(uint32_t modeBits);

// The bits of GetAccessMask.
constexpr unsigned kAccessExecute = 1;
constexpr unsigned kAccessWrite = 2;
constexpr unsigned kAccessRead = 4;
constexpr unsigned kAccessMissing = 8;

unsigned GetAccessMask(const char* path);
bool IsReadablePath(const char* path);
bool IsWritablePath(const char* path);
bool IsExecutablePath(const char* path);

// Both are true as well when the folder is there already.
bool MakeDirectory(const char* path);
bool MakeDirectoryTree(const char* path);
// True only when this call made the folder, and not when it was there already.
bool MakeNewDirectory(const char* path);
// For a folder that this process has just made: gives it the permissions whatever the umask, through the folder itself.
// False, and nothing changed, when what is at the path by now is a link or not our own folder.
bool SetNewFolderPermissions(const char* path, unsigned permissions);
// True as well when the folder is gone already.
bool RemoveDirectory(const char* path);
// Removes a file, a link, or a folder with all below it, and never follows a link. With `keepGoing`, an entry that
// can't be removed doesn't spare the others.
bool DeleteTree(const char* path, bool keepGoing);
bool MovePath(const char* oldPath, const char* newPath);
// False as well when the folder can't be read.
bool IsDirectoryEmpty(const char* path);

// These two change regular files only, and refuse a final link.
bool SetFileModeDigits(const char* path, unsigned owner, unsigned group, unsigned other);
bool MakeSetuidRootExecutable(const char* path, bool takeOwnership);

// In bytes; `available` is what an ordinary user may fill.
bool GetDiskSpace(const char* path, uint64_t& total, uint64_t& available);
