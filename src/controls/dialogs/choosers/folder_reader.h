#pragma once

#include "controls/navigation/navigation_provider.h"
#include "system/files/dir_listing.h"

#include <optional>
#include <string>

// Reads the file dialog's folders, and for the empty path its places. It cannot be interrupted.
class cFileChooseListFolder : public cNavigationProvider
{
public:
    struct sResult {
        cDirListing listing; // empty for a folder that cannot be read
        _guardchar<char> selectName;
    };

    ~cFileChooseListFolder() override { StopAndJoin(); }

    // Before the first navigation.
    void SetRootLabels(const char* home, const char* fileSystem);
    bool CanNavigate(const char* path) override;
    // Hands the last reading over, once. Any thread.
    std::optional<sResult> TakeResult();

private:
    int DoNavigate(const char* path, const char* selectName) override;

    std::optional<sResult> m_result; // under the job lock
    std::string m_homeLabel, m_fileSystemLabel;
};
