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
