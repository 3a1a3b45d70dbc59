// How installed files are made room for, moved and removed. Any thread may call these functions.
#pragma once

#include "base/chainlist.h"
#include "base/guardchar.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// For files that every user reads, such as menu entries.
inline constexpr unsigned kPublicFilePermissions = 0644;

// The names beside an installed file for its new contents and for the file that those replace.
_guardchar<char> TemporaryPathOf(const char* path);
_guardchar<char> BackupPathOf(const char* path);

// A name beside the path, "<path>.<random><suffix>", that nobody else chooses or can guess; the path's own name is cut
// where the whole would not fit in a name. False, leaving `besidePath` as it was, when no random bytes can be had.
bool RandomPathBeside(std::string_view path, std::string_view suffix, std::string& besidePath);
// Whether a name is one that RandomPathBeside gives beside a path whose last name is `besideName`.
bool IsRandomNameBeside(std::string_view name, std::string_view besideName, std::string_view suffix);
// Makes the file, which must not be there yet, and writes the bytes whole and synced. A failure after the file was made
// removes it; one before leaves whatever is at the path.
bool WriteNewFile(const char* path, std::string_view bytes, unsigned permissions);

// The same for all paths that lead to one file.
struct sFileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;

    auto operator<=>(const sFileIdentity&) const = default;
};
std::optional<sFileIdentity> IdentityOf(const char* path);
// Of the regular file at the path itself, not of one that a link there leads to, as "<device>:<inode>:<birth time>";
// empty for anything else. A file made after another was deleted may get its inode number, but not its birth time;
// where the file system keeps none, the text ends after the inode.
std::string FileIdentityText(const char* path);
// The same of an open file.
std::string FileIdentityText(int descriptor);
// The same of the folder at the path itself.
std::string FolderIdentityText(const char* path);
// Whether the file now at a path, as FileIdentityText gives it, is the one noted. A text noted by earlier versions
// had no birth time, and then the device and inode decide.
bool IsSameFile(std::string_view noted, std::string_view now);

enum class eCreatable : int {
    Yes = 0,
    Invalid = 1, // empty, there already, or without any ancestor
    BelowNonFolder = 2,
    NotWritable = 3,
};
// Judges by the nearest ancestor that exists.
eCreatable CheckCreatablePath(const char* path);

// Makes the folder with all its parents, each open to every user whatever the umask. An existing path gives whether it
// is a folder.
bool MakeDirectories(const char* path);
bool MakeParentDirectories(const char* path);
// The same, and adds the folders that they make to `made`, each after its parent.
bool MakeDirectories(const char* path, _chainlist<_guardchar<char>>& made);
bool MakeParentDirectories(const char* path, _chainlist<_guardchar<char>>& made);
// Those of `made` that are empty, the last first.
void RemoveMadeFolders(const _chainlist<_guardchar<char>>& made);

// Opening the file for writing first tells a running program, or a protected file, from one that may be replaced.
bool RenameIfWritable(const char* path, const char* newPath);
// The same, but where the file system has links a regular file keeps its path too, with the new name as a second one,
// so that no other install finds the path free before a new file replaces it.
bool SetAsideIfWritable(const char* path, const char* asidePath);
// Whether both paths lead to one regular file.
bool AreOneFile(const char* path, const char* otherPath);

// True when nothing is there; false for anything but a regular file.
bool DeleteFileIfRegular(const char* path);
// The same, and then removes the folders that this leaves empty: the install folder and those in it, but no standard
// folder of the system. Without an install folder, as for desktop entries and the manager, all folders stay.
bool RemoveFileAndEmptyFolders(const char* path, const char* installFolder = nullptr);
// The same for a file of the previous version that an upgrade drops, but the install folder stays, however empty: the
// new version's record names it, and its next upgrade finds it there.
bool RemoveDroppedFile(const char* path, const char* installFolder);
// Removes the folder at the path, not one that a link there leads to, where it is empty and no standard folder of the
// system. A path that names no one place stays, as it would be taken in the folder that we run in.
bool RemoveEmptyMadeFolder(const char* path);
