#include "controls/dialogs/choosers/folder_reader.h"

#include "controls/dialogs/choosers/existing_folders.h"
#include "system/files/browse_roots.h"

void cFileChooseListFolder::SetRootLabels(const char* home, const char* fileSystem)
{
    m_homeLabel = home ? home : "";
    m_fileSystemLabel = fileSystem ? fileSystem : "";
}

bool cFileChooseListFolder::CanNavigate(const char* path)
{
    return !path || !*path || IsFolder(path);
}

int cFileChooseListFolder::DoNavigate(const char* path, const char* selectName)
{
    sResult result{{}, selectName};
    const bool read = *path ? result.listing.Read(path, true)
                            : ListBrowseRoots(result.listing, {m_homeLabel.c_str(), m_fileSystemLabel.c_str()});
    const cSafeCriticalSectionAccess access(JobLock());
    m_result = std::move(result);
    return read ? 0 : 1;
}

std::optional<cFileChooseListFolder::sResult> cFileChooseListFolder::TakeResult()
{
    const cSafeCriticalSectionAccess access(JobLock());
    return std::exchange(m_result, std::nullopt);
}
