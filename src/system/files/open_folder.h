#pragma once

#include <dirent.h>

// A folder that is held open, so that its entries can be reached whatever happens to its path meanwhile.
class cOpenFolder
{
public:
    // `path` is relative to the descriptor `parent`, which may be AT_FDCWD.
    cOpenFolder(int parent, const char* path, bool followLink);
    ~cOpenFolder();
    cOpenFolder(const cOpenFolder&) = delete;
    cOpenFolder& operator=(const cOpenFolder&) = delete;

    bool IsOpen() const { return m_folder != nullptr; }
    int Descriptor() const { return dirfd(m_folder); }

    // The next name other than . and .., valid until the next call; null at the end and on an error.
    const char* NextName();
    // Whether it could not be opened or not be read to its end.
    bool HasFailed() const { return !m_folder || m_readError; }

private:
    DIR* m_folder = nullptr;
    bool m_readError = false;
};
