#include "app/core/package_turn.h"

#include "app/core/app_settings.h"
#include "package/codename.h"
#include "system/files/paths.h"
#include "system/settings/full_config.h"

#include <string>
#include <unistd.h>

namespace {

// The folder of the store that the record goes to: the machine's where we may write it, else the user's own.
const char* TurnFolder()
{
    auto* const both = dynamic_cast<cWIAppFullConfig*>(AppSettings());
    if (!both)
        return nullptr;
    const char* const shared = both->GetSharedConfig().Folder();
    if (shared && *shared && access(shared, W_OK) == 0)
        return shared;
    const char* const own = both->GetUserConfig().Folder();
    return own && *own ? own : nullptr;
}

} // namespace

cLockFile::eTake cPackageTurn::Take(const char* codename, int waitMilliseconds)
{
    if (!IsValidCodename(codename))
        return cLockFile::eTake::Failed;
    const char* const folder = TurnFolder();
    if (!folder)
        return cLockFile::eTake::Taken;
    // The settings store reads no name that begins with ".~".
    const _guardchar<char> path = JoinPath(folder, (std::string(".~") + codename + ".install-turn").c_str());
    return m_lock.TakeWithin(path.Text(), waitMilliseconds);
}
