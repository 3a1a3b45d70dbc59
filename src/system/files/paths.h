#pragma once

// Paths as texts: nothing here touches the file system. Only '/' separates.

#include "base/guardchar.h"

#include <string_view>
#include <vector>

// The folder, a '/' unless the folder is empty or ends with one, and the name.
_guardchar<char> JoinPath(const char* folder, const char* name);

// Whether the path begins at the root, and so names the same file in whatever folder a process runs.
inline bool IsAbsolutePath(std::string_view path)
{
    return path.starts_with('/');
}

// The names of a path, without empty ones and ".", each ".." taking away the name before it, as the root's own ".." is
// the root. Of a relative path, those that a ".." would take from the folder that it is taken in are left out.
std::vector<std::string_view> ResolvedNames(std::string_view path);

// Whether the path, as its text stands or with each ".." taking away the name before it, leads into the folders in
// which each process sees itself: /proc, and /dev/fd, /dev/stdin, /dev/stdout and /dev/stderr, which are links into
// it. Where other links lead, only LeadsIntoProcessViews can tell.
bool IsInProcessViews(std::string_view path);

// Whether the last name of the path is, by its text as it stands or with each ".." taking away the name before it, an
// entry that the process views make: /proc, a process's or a task's folder there, an entry of those or of their fd
// folders, as "/proc/self/cwd" and "/proc/1/fd/3", or /dev/fd, /dev/stdin, /dev/stdout, /dev/stderr or one in /dev/fd.
// Such an entry leads each process to a file of its own. Below "cwd" or "root" the names are those of a folder again.
bool IsProcessViewEntry(std::string_view path);

// Whether a folder names one place from every process, for as long as it stands: it begins at the root, holds no "."
// or ".." name, which would make it depend on a folder that may go, and is not in the process views.
bool NamesOnePlace(std::string_view folder);
// Whether a path below such a folder names one file from every process by its text: it begins at the root and is not
// in the process views. A ".." may still make it depend on a folder on its way.
bool NamesOneFile(std::string_view path);
bool HasDotDotName(std::string_view path);

// The text after the last '/', the name that the path gives of the entry that it names: the whole of a path without
// one.
inline std::string_view LastNameOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == path.npos ? path : path.substr(slash + 1);
}

// The folder in which the path's last name lies, by the text: "/" for a name just below the root, "." for a relative
// path without a '/', and otherwise the text before the last '/'.
inline std::string_view FolderOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == path.npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// As many links as the kernel follows in one path.
inline constexpr int kMostLinksInAPath = 40;

// The text before the last '/'; false when there is none.
bool GetParentPath(const char* path, _guardchar<char>& parent);

// Makes a text usable as one name: drops leading blanks and control characters, turns '/' into '=' and other control
// characters into spaces, and cuts it to the buffer. Gives the length written.
int64_t MakeSafeNameComponent(const char* text, char* buffer, int64_t size);

// Whether the names below a path differ by letter case. On Linux they always do.
inline bool IsValidPath(const char* /*path*/)
{
    return true;
}

// Brings a path into the platform's form, which on Linux it has already.
inline void NormalizePath(char* /*path*/) {}
