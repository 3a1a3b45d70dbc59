// Installs and uninstalls of one package take turns: each holds its package's turn from the moment it compares what
// is installed until its record is saved or deleted, so that no two of them work on one package's files at once.
// Packages with other codenames never wait for each other. One thread uses an object at a time.
#pragma once

#include "system/io/lock_file.h"

#include <string>

class cPackageTurn
{
public:
    // How long an install waits for another of the same package before it gives up.
    static constexpr int kWaitMilliseconds = 300'000;

    // Busy when another process still held the package's turn after the wait. Without a settings store, where no
    // record can be kept either, there is nothing to take turns for.
    cLockFile::eTake Take(const char* codename, int waitMilliseconds = kWaitMilliseconds);
    void Release() { m_lock.Release(); }
    bool IsHeld() const { return m_lock.IsHeld(); }
    const char* Path() const { return m_lock.Path(); }
    // Beside the turn, where the work under it is written down; empty where no record can be kept.
    const std::string& JournalPath() const { return m_journalPath; }

private:
    cLockFile m_lock;
    std::string m_journalPath;
};
