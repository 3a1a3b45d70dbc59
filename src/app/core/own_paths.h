// Whether a path is this package's to remove or replace. Every pass, undo and finish of an install, every uninstall
// with its undo and cancellation, and the recovery of leftovers ask here: a path is the package's only while it holds
// the file that the package knows there, and no other package's record lists it. Any thread may call these; an object
// is for one thread.
#pragma once

#include "base/ordtree.h"
#include "base/str_key.h"

#include <optional>
#include <string>
#include <string_view>

// Without doubled slashes and "." folders, as records may spell a path either way.
std::string PlainPath(std::string path);

// The paths that the records of every other package list, in both stores, as the stores hold them when it is first
// asked. Another package's record may be saved at any time: a caller makes one for each pass that asks it.
class cOtherPackagesPaths
{
public:
    explicit cOtherPackagesPaths(const char* codename) : m_codename(codename ? codename : "") {}

    bool Lists(std::string_view path) const;

private:
    void Read() const;

    std::string m_codename;
    // Read when first asked: most installs never ask, as they meet no file in their way.
    mutable std::optional<_ordtree<cStrKey, bool>> m_paths;
};

// `known` is the file's identity (FileIdentityText) as the package noted it: empty where it put nothing there, and no
// value where it kept none, as a journal of the earlier forms and a record do, so that any file at the path counts.
bool IsOwnToChange(const char* path, const std::optional<std::string>& known, const cOtherPackagesPaths& others);
