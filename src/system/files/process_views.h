// Whether a path leads where each process sees itself. The functions hold no state, so any thread may call them; an
// object is for one thread.
#pragma once

#include "base/ordtree.h"
#include "base/str_key.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Whether the path, as this machine resolves it now, leads into or through a folder of a /proc file system, wherever
// that is mounted, by any spelling or link: there /proc/self/cwd, /dev/fd/3 or a link to either name another place
// for each process that looks. Each link is followed as the kernel follows it; a name that can't be reached ends the
// walk, as nothing that is made there is made below such a folder.
bool LeadsIntoProcessViews(const char* path);

// Whether a folder names one place from every process on this machine: by its text (NamesOnePlace), and where its
// links lead now.
bool IsFolderOfOnePlace(const char* folder);

// Whether the folder that holds a path leads into the process views. Each folder is judged once, below its parent
// where that leads into none: the paths of a list share most of their folders.
class cProcessViewFolders
{
public:
    bool Contain(std::string_view path);

private:
    bool LeadsInto(const std::string& folder);

    _ordtree<cStrKey, bool> m_folders;
    // The folder asked last, and its answer: a list names its files folder by folder.
    std::optional<std::pair<std::string, bool>> m_last;
};

// Whether a path that a record or a journal lists names one file from every process: by its text (NamesOneFile), and
// where the links and mounts of its folders lead now. A ".." below the record's folder may still make it depend on a
// folder on its way. Every reader of a listed path judges it here, so that the package's own uninstall and upgrade,
// the check whether another package's record may name a file, and the finish of interrupted work agree.
bool NamesOneFileFromEveryProcess(std::string_view path, cProcessViewFolders& views);
// Of a path that leads into the process views by its text, a link or a mount, the names that it gives below the
// folder that each process sees as its own there: its working folder, its root or an open descriptor's folder, as
// "app/x" of "/proc/self/cwd/app/x" and of "/opt/cwd/app/x" where /opt/cwd is a link to /proc/self/cwd. Nothing for a
// path that leads into none.
std::optional<std::vector<std::string>> NamesBelowProcessViews(std::string_view path, cProcessViewFolders& views);
// Whether a ".." of the path makes it depend on a folder on its way that is not there: what it named may still be.
bool LeadsThroughAGoneFolder(std::string_view path);
// Whether an uninstall can tell what a listed path names: it names one file from every process, and where a ".." makes
// it depend on a folder on its way, that folder is there. Where the folder of a plain path is gone, so is its file.
bool IsActionablePath(std::string_view path, cProcessViewFolders& views);
