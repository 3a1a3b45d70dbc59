// Where the installer would tell the operating system about installed software. Linux desktops keep no such registry.
#pragma once

#include "base/guardchar.h"

#include <array>
#include <cstdint>

class cVUZUVFile;

struct sSoftwareRegistration {
    std::array<uint32_t, 4> version{};
};

// The views of the registry, in the order in which callers try them.
inline constexpr std::array<int, 2> kRegistryViews = {0, 1};

inline bool RegisterInstalledSoftware(const char* /*managerPath*/, const cVUZUVFile& /*package*/, bool /*perUser*/)
{
    return true;
}

inline bool UnregisterInstalledSoftware(const char* /*codename*/, int /*view*/)
{
    return true;
}

// The two texts may be null.
inline bool QueryInstalledSoftware(const char* /*codename*/, sSoftwareRegistration& registration,
                                   _guardchar<char>* uninstallCommand, _guardchar<char>* displayName, int /*view*/)
{
    registration = {};
    for (_guardchar<char>* const text : {uninstallCommand, displayName})
        if (text)
            text->Clear();
    return true;
}
