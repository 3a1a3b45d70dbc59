// Whether a path is this package's to remove or replace. Every pass, undo and finish of an install, every uninstall
// with its undo and cancellation, and the recovery of leftovers ask here, right before the change: a path is the
// package's only while it holds the file that the package knows there, and no other package's record lists the entry
// that it names, by whatever spelling. Any thread may call these; an object is for one thread.
#pragma once

#include "app/core/installed_files.h"
#include "base/ordtree.h"
#include "base/str_key.h"
#include "system/files/process_views.h"

#include <compare>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Without doubled slashes and "." folders, as records may spell a path either way.
std::string PlainPath(std::string path);

// The entry that a path names: the folder that holds it, by device and inode, and the name in it. Links, "..", "." and
// doubled slashes in the folder's part change nothing. A path whose folder can't be reached keeps its plain spelling as
// its name, with no folder: nothing can stand at it.
struct sPlace {
    sFileIdentity folder;
    std::string name;

    auto operator<=>(const sPlace&) const = default;
};

// Finds the places of paths, each folder once: a record lists its files folder by folder.
class cPlaces
{
public:
    sPlace Of(std::string_view path);

private:
    std::optional<sFileIdentity> FolderOf(std::string_view folder);

    _ordtree<cStrKey, std::optional<sFileIdentity>> m_folders;
    std::string m_lastFolder; // the folder of the path asked last, and what it resolved to
    std::optional<sFileIdentity> m_lastIdentity;
};

// Whether another package's record lists a path: `Perhaps` where the record names a file by a path whose place
// nobody can tell, as one relative to no folder, one that may lead into the process views by its text, a link or a
// mount, or one through a folder that has gone, and the path may be what that path names (WhatAListedPathNames). Then
// `codename` is that package's.
struct sListing {
    enum class eBy { Nobody, Surely, Perhaps };

    eBy by = eBy::Nobody;
    std::string codename;
};

// The places that the records of every other package list, in both stores, as the stores hold them when it is first
// asked. Another package's record may be saved at any time: a caller makes one for each pass that asks it, and has it
// look again after anything that waits, such as a question to the user.
class cOtherPackagesPaths
{
public:
    explicit cOtherPackagesPaths(const char* codename) : m_codename(codename ? codename : "") {}

    // Whether another package's record lists a path that names the same entry of the same folder. A path that a record
    // lists relative to no folder names a file only in the folder that its install ran in, which nobody knows, and one
    // through the process views or a folder that has gone names another for each reader: every path of the same last
    // name counts as listed, perhaps, as "/opt/app/x" by "/proc/self/cwd/app/x", "/opt/r/opt/alias/x" where /opt/r is
    // a link to /proc/self/root, or "app/x". Every path does of one whose last name is no name, as "/proc/self/cwd/..".
    sListing WhoLists(std::string_view path) const;
    bool Lists(std::string_view path) const { return WhoLists(path).by != sListing::eBy::Nobody; }
    // Whether another package's record names the folder, by whatever spelling, as its install folder or as one on the
    // way to that or to a file that it lists: then it stays for that package, however empty.
    bool NamesFolder(const char* folder) const;
    // Whether a path names one file from every process, as the records are judged (NamesOneFileFromEveryProcess).
    bool NamesOneFile(std::string_view path) const;
    // The next question reads the records again.
    void LookAgain();

private:
    void Read() const;
    void ReadNamedFolders() const;
    const std::string* FindUnanchoredName(std::string_view path) const;

    // The last name that a path of another record gives of its file where its place can't be told, empty where it may
    // be any, and that record's package.
    struct sUnanchored {
        std::string name;
        std::string codename;
    };

    std::string m_codename;
    mutable cPlaces m_places;
    // Of the records' paths and of those asked, so that a package's own path and another's record are judged alike.
    mutable cProcessViewFolders m_views;
    // Sorted, and read when first asked: most installs never ask, as they meet no file in their way.
    mutable std::optional<std::vector<sPlace>> m_listed;
    mutable std::vector<sUnanchored> m_unanchored;
    // Sorted, and read when first asked, as only an uninstall asks.
    mutable std::optional<std::vector<sFileIdentity>> m_namedFolders;
};

// Of each folder that stands on the way to these folders, themselves included, by device and inode, in order. A folder
// spelt with ".." is taken by its direct path, and one relative to no folder gives none.
std::vector<sFileIdentity> FolderIdentitiesOnTheWay(const std::set<std::string>& folders);

// A path that is not absolute, or that leads into the process views by its text, a link or a mount, is never the
// package's: taken relative to the folder that we run in, or to this process, it could name any file. `known` is the
// file's identity (FileIdentityText) as the package noted it: empty where it put nothing there, and no value where it
// kept none, as a journal of the earlier forms and a record do, so that any file at the path counts.
bool IsOwnToChange(const char* path, const std::optional<std::string>& known, const cOtherPackagesPaths& others);
