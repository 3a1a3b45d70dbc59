#include "system/files/open_folder.h"

#include "system/threads/cancellation.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

cOpenFolder::cOpenFolder(int parent, const char* path, bool followLink)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    const int descriptor = openat(parent, path ? path : "", flags);
    if (descriptor < 0)
        return;
    m_folder = fdopendir(descriptor);
    if (!m_folder)
        close(descriptor);
}

cOpenFolder::~cOpenFolder()
{
    const cNoCancellation noCancellation;
    if (m_folder)
        closedir(m_folder);
}

const char* cOpenFolder::NextName()
{
    while (m_folder) {
        errno = 0;
        const dirent* const entry = readdir(m_folder);
        if (!entry) {
            m_readError |= errno != 0;
            break;
        }
        if (const std::string_view name = entry->d_name; name != "." && name != "..")
            return entry->d_name;
    }
    return nullptr;
}
