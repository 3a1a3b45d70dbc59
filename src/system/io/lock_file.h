#pragma once

// A lock that processes of one user take turns through: a file that only its owner may open, locked with a record
// lock. Whoever holds the turn removes the file before letting go, so that none is left behind; a waiter finds that
// what it locked is no longer at the path, and tries again. Only the holder removes the file, and a waiter never
// does, however its wait ends.
//
// A link, a folder or any other thing at the path that is not such a file is never followed or opened: it is thrown
// away, so that no other user can hold the turn back. Only one process at a time throws things away in a folder, under
// a lock of the folder, and it looks again before it does: the file that another process has just made and locked is
// never mistaken for one. One thread uses an object at a time.

#include "system/io/file_io.h"

#include <chrono>
#include <optional>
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
    // Busy when another process still held it at the end of that many milliseconds, or when the job of this thread
    // was asked to stop meanwhile.
    eTake TakeWithin(const char* path, int milliseconds);
    // Lets go of a turn that was taken; after a wait that didn't take it, only closes the file.
    void Release();
    bool IsHeld() const { return m_held; }
    // Of the last Take.
    const char* Path() const { return m_path.c_str(); }

private:
    using Clock = std::chrono::steady_clock;
    enum class eOpened { Opened, Gone, Foreign, Failed };
    enum class eLocked { Locked, Busy, Moved, Failed };

    eTake TakeBefore(const char* path, std::optional<Clock::time_point> deadline);
    eOpened Open();
    eLocked Lock(std::optional<Clock::time_point> deadline);
    eTake ThrowAwayForeign(std::optional<Clock::time_point> deadline);

    std::string m_path;
    cFileIO m_file;
    // Apart from the open file: a waiter has the file open too.
    bool m_held = false;
};
