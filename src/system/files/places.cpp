#include "system/files/places.h"

#include "system/files/file_system.h"
#include "system/files/paths.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

constexpr char kSharedConfigRoot[] = "/etc/pyxcfg";

// Root's umask must not hide the folder from the users.
bool MakePublicDirectory(const char* path)
{
    constexpr mode_t kPermissions = 0755;
    if (mkdir(path, kPermissions) == 0)
        return SetNewFolderPermissions(path, kPermissions);
    return GetPathType(path) == ePathType::Directory;
}

} // namespace

bool GetHomeDirectory(_guardchar<char>& path)
{
    const char* const home = std::getenv("HOME");
    if (home)
        path = home;
    return home != nullptr;
}

bool GetTempDirectory(_guardchar<char>& path)
{
    path = "/tmp";
    return true;
}

bool GetApplicationsDirectory(_guardchar<char>& path)
{
    path = "/usr/share/applications/";
    return GetPathType(path.Text()) == ePathType::Directory;
}

bool GetSharedConfigDirectory(const char* name, _guardchar<char>& path)
{
    const _guardchar<char> folder = JoinPath(kSharedConfigRoot, name);
    if (!MakePublicDirectory(kSharedConfigRoot) || !MakePublicDirectory(folder.Text()))
        return false;
    path = folder;
    return true;
}

bool GetUserConfigDirectory(const char* name, _guardchar<char>& path)
{
    if (!GetHomeDirectory(path))
        return false;
    const std::string folder = std::string(path.View()) + "/." + (name ? name : "");
    if (!MakeDirectory(folder.c_str()))
        return false;
    path = folder.c_str();
    return true;
}
