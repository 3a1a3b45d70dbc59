#pragma once

// A lock that processes of one user take turns through: a file that only its owner may open, locked with a record
// lock. Whoever holds the turn removes the file before letting go, so that none is left behind; a waiter finds that
// what it locked is no longer at the path, and tries again. A link, a folder or another user's file at the path is
// never followed or opened: it is thrown away and made again, so that no other user can hold the turn back. One
// thread uses an object at a time.

#include "system/io/file_io.h"

#include <string>

class cLockFile
{
public:
    enum class eTake { Taken, Busy, Failed };

    cLockFile() = default;
    ~cLockFile() { Release(); }
    cLockFile(const cLockFile&) = delete;
    cLockFile& operator=(const cLockFile&) = delete;

    // Waits as long as it takes.
    eTake Take(const char* path);
    // Busy when another process still held it after that many milliseconds.
    eTake TakeWithin(const char* path, int milliseconds);
    // Removes the file only while it is the one that this object locked.
    void Release();
    bool IsHeld() const { return m_lock.Descriptor() >= 0; }
    // Of the last Take.
    const char* Path() const { return m_path.c_str(); }

private:
    enum class eOpened { Opened, Gone, Foreign, Failed };
    enum class eLocked { Locked, Busy, Moved, Failed };

    eTake TakeUntil(const char* path, int milliseconds);
    eOpened Open();
    eLocked Lock(int milliseconds);

    std::string m_path;
    cFileIO m_lock;
};
