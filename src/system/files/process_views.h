// Whether a path leads where each process sees itself. The functions hold no state, so any thread may call them; an
// object is for one thread.
#pragma once

#include "base/ordtree.h"
#include "base/str_key.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Whether the path may lead into or through a folder of a /proc file system, wherever that is mounted, at any step: by
// its text as it stands or with its ".." taken as the text takes them, by a link at any depth, or by a mount, as this
// machine resolves it now. There /proc/self/cwd, /dev/fd/3 or a link to either name another place for each process
// that looks. Nothing is made below a name that can't be reached, but a ".." may lead out of it again, as the name may
// have been a folder when the path was written.
bool LeadsIntoProcessViews(const char* path);

// Whether the entry that the path's last name gives lies in the process views, so that each process that looks there
// finds a file of its own: by its text (IsProcessViewEntry), or where the kernel leads now, in a folder of a /proc file
// system, as a link that leads into the views, or as a mount of one.
bool LastNameLiesInProcessViews(std::string_view path);

// Whether a folder names one place from every process on this machine: by its text (NamesOnePlace), and where its
// links lead now.
bool IsFolderOfOnePlace(const char* folder);

// A mount point, by the folder that holds it and its name there.
struct sMountInFolder {
    uint64_t device = 0;
    uint64_t inode = 0;
    std::string name;

    auto operator<=>(const sMountInFolder&) const = default;
};

// Whether the folder that holds a path leads into the process views. Each folder is judged once, below its parent
// where that leads into none: the paths of a list share most of their folders.
class cProcessViewFolders
{
public:
    bool Contain(std::string_view path);
    // Whether its last name lies in the process views (LastNameLiesInProcessViews). Where the folder leads into none,
    // a look at the entry itself tells that for most paths.
    bool EndIn(std::string_view path);

private:
    // What a folder's listing tells of its entries: which may lead elsewhere, as links and those whose type it doesn't
    // give, and which are mounts of /proc, as the mount list tells. Any other entry leads nowhere else.
    struct sEntries {
        // Where the folder is missing, none of its entries is there.
        enum class eState { Unread, Listed, Missing, Unreadable };

        eState state = eState::Unread;
        std::vector<std::string> mayLead;    // sorted
        std::vector<std::string> procMounts; // sorted
    };

    bool LeadsInto(const std::string& folder);
    bool LeadsAsAnEntry(std::string_view path);
    const sEntries& EntriesOf(std::string_view folder);
    void ListEntries(const std::string& folder, sEntries& entries);

    _ordtree<cStrKey, bool> m_folders;
    // The folder asked last, and its answer: a list names its files folder by folder.
    std::optional<std::pair<std::string, bool>> m_last;
    // One look at a folder, rather than at each of its entries, which costs many times as much for most lists.
    _ordtree<cStrKey, sEntries> m_entries;
    std::optional<std::pair<std::string, const sEntries*>> m_lastEntries;
    std::optional<std::vector<sMountInFolder>> m_procMounts; // read once, with the first folder
};

// Whether a path that a record or a journal lists names one file from every process: by its text (NamesOneFile), and
// where the links and mounts of its folders and its last name lead now. A ".." below the record's folder may still make
// it depend on a folder on its way. Every reader of a listed path judges it here, so that the package's own uninstall
// and upgrade, the check whether another package's record may name a file, and the finish of interrupted work agree.
bool NamesOneFileFromEveryProcess(std::string_view path, cProcessViewFolders& views);
// Whether a ".." of the path makes it depend on a folder on its way that is not there: what it named may still be.
bool LeadsThroughAGoneFolder(std::string_view path);
// Whether an uninstall can tell what a listed path names: it names one file from every process, and where a ".." makes
// it depend on a folder on its way, that folder is there. Where the folder of a plain path is gone, so is its file.
bool IsActionablePath(std::string_view path, cProcessViewFolders& views);

// What a listed path names, whoever reads it. One that IsActionablePath takes names one file. Of any other, relative
// to a folder that nobody knows, through a view of a process, or through a folder that has gone, each reader may take
// each folder for another, but none the last name: it may name each file of that name. Where even that is no name, as
// "." or "..", or lies in a view of a process itself, as "/dev/stdin" or "/proc/self/cwd", it may name any file.
struct sListedName {
    enum class eKind { OneFile, EachFileOfItsName, AnyFile };

    eKind kind = eKind::OneFile;
    std::string name; // of EachFileOfItsName

    bool operator==(const sListedName&) const = default;
};

sListedName WhatAListedPathNames(std::string_view path, cProcessViewFolders& views);
