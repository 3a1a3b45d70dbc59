#include "app/core/package_turn.h"

#include "app/core/app_settings.h"
#include "base/text/numbers.h"
#include "net/crypto/sha256.h"
#include "package/codename.h"
#include "system/files/paths.h"
#include "system/settings/full_config.h"

#include <climits>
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

// The settings store reads no name that begins with ".~".
constexpr std::string_view kPrefix = ".~", kTurnSuffix = ".install-turn", kJournalSuffix = ".journal";

// A codename near its longest makes a name longer than a folder takes; that one is named for its digest instead.
std::string SideFileName(std::string_view codename, std::string_view suffix)
{
    if (kPrefix.size() + codename.size() + kTurnSuffix.size() <= NAME_MAX)
        return std::string(kPrefix) + std::string(codename) + std::string(suffix);
    unsigned char digest[kSha256Size];
    Sha256Digest(codename.data(), digest, static_cast<uint32_t>(codename.size()));
    return std::string(kPrefix) + LowerHexText(digest) + std::string(suffix);
}

} // namespace

cLockFile::eTake cPackageTurn::Take(const char* codename, int waitMilliseconds)
{
    if (!IsValidCodename(codename))
        return cLockFile::eTake::Failed;
    const char* const folder = TurnFolder();
    m_journalPath.clear();
    if (!folder)
        return cLockFile::eTake::Taken;
    const _guardchar<char> path = JoinPath(folder, SideFileName(codename, kTurnSuffix).c_str());
    const cLockFile::eTake taken = m_lock.TakeWithin(path.Text(), waitMilliseconds);
    if (taken == cLockFile::eTake::Taken)
        m_journalPath = JoinPath(folder, SideFileName(codename, kJournalSuffix).c_str()).Text();
    return taken;
}
