#pragma once

enum class eRemovalResult : int {
    Removed = 0,
    PackagesRemain = 1,
    CannotDelete = 2,
    NotInstalled = 3, // the running program's file was deleted in its place
    Declined = 4,
};

// Deletes the installed manager and then its menu entry. The settings and the icon stay. Any thread may call it.
eRemovalResult DeleteManagerFiles(const char* programPath);
