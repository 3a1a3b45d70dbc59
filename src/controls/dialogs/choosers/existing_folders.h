// What the file and folder dialogs ask about a path. Links are followed, and a null path names nothing.
#pragma once

#include "system/files/file_system.h"
#include "system/files/paths.h"

inline bool IsFolder(const char* path)
{
    return path && GetPathType(path) == ePathType::Directory;
}

// The folder that the path's last name lies in; null when that is missing, or the path has no '/'.
inline _guardchar<char> ExistingParentOf(const char* path)
{
    _guardchar<char> parent;
    if (GetParentPath(path, parent) && parent.IsEmpty())
        parent = "/";
    return IsFolder(parent.text) ? parent.text : nullptr;
}

// The path itself, or the closest folder above it that exists; null when there is none, as for a relative name.
inline _guardchar<char> NearestExistingAncestor(const char* path)
{
    _guardchar<char> folder = path;
    while (!IsFolder(folder.text)) {
        _guardchar<char> parent;
        if (!GetParentPath(folder.text, parent))
            return nullptr;
        folder = parent.IsEmpty() ? _guardchar<char>("/") : std::move(parent);
    }
    return folder;
}
