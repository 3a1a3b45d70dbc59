#include "app/core/install/install_manager.h"

#include "app/core/app_settings.h"
#include "app/core/installed_files.h"
#include "app/core/self/manager_entry.h"
#include "app/core/self/own_program.h"
#include "app/core/self/version.h"
#include "package/desktop/desktop_entry.h"
#include "package/manager_program.h"
#include "system/files/file_system.h"
#include "system/io/file_io.h"
#include "system/settings/full_config.h"

#include <algorithm>

namespace {

constexpr unsigned kProgramPermissions = 0755;
constexpr std::string_view kDraftSuffix = ".tmp";

bool WriteProgram(const char* programPath, const char* path, bool sync)
{
    cFileIO file;
    if (!MakeParentDirectories(path) || !file.CreateExclusive(path, kFileWrite, kProgramPermissions))
        return false;
    if (WriteManagerCopy(programPath, file) && (!sync || file.Sync()) && file.CloseChecked())
        return true;
    RemoveFile(path);
    return false;
}

// In the machine's store where it can be saved, as the package's record is, else in the user's own.
void SaveManagerKeys(cApplicationConfig& settings, const char* entryPath)
{
    auto* const both = dynamic_cast<cWIAppFullConfig*>(&settings);
    cApplicationConfig* const stores[] = {both ? &both->GetSharedConfig() : &settings,
                                          both ? &both->GetUserConfig() : nullptr};
    for (cApplicationConfig* const store : stores) {
        if (!store)
            continue;
        store->SetString(kManagerShortcutKey, entryPath);
        store->SetString(kManagerPathKey, kManagerProgramPath);
        if (store->SaveAll())
            return;
        store->ReloadAll();
    }
}

} // namespace

std::vector<std::string> sManagerDrafts::Chosen() const
{
    std::vector<std::string> chosen;
    for (const std::string* draft : {&program, &entry})
        if (!draft->empty())
            chosen.push_back(*draft);
    return chosen;
}

sManagerDrafts ChooseManagerDrafts(const char* entryName)
{
    // A name that cannot be chosen stays empty.
    sManagerDrafts drafts;
    RandomPathBeside(kManagerProgramPath, kDraftSuffix, drafts.program);
    if (_guardchar<char> entry; DesktopEntryPath(entryName, entry)) {
        drafts.entryPath = entry.Text();
        RandomPathBeside(entry.View(), kDraftSuffix, drafts.entry);
    }
    return drafts;
}

tStandingEntries NameManagerFiles(const sManagerDrafts& drafts)
{
    tStandingEntries standing;
    _guardchar<char> previous, program;
    cApplicationConfig* const settings = AppSettings();
    if (settings)
        settings->GetString(kManagerShortcutKey, previous);
    std::vector<std::string> found = FindManagerEntries();
    if (!previous.IsEmpty())
        found.insert(found.begin(), previous.Text());
    for (std::string& path : found)
        if (IsManagerEntry(path.c_str()))
            standing.push_back({path, FileIdentityText(path.c_str())});
    if (!settings || drafts.entryPath.empty())
        return standing;
    const bool named = previous == drafts.entryPath.c_str() && settings->GetString(kManagerPathKey, program) &&
                       program == kManagerProgramPath;
    if (!named)
        SaveManagerKeys(*settings, drafts.entryPath.c_str());
    return standing;
}

void InstallManager(const char* programPath, const sManagerDrafts& drafts, cInstallListener& listener)
{
    // Older versions made the copy at this one name, where an interruption left it.
    DeleteFileIfRegular(TemporaryPathOf(kManagerProgramPath).text);
    const uint64_t installedVersion = QueryManagerVersion(kManagerProgramPath);
    if (drafts.program.empty() || (installedVersion != kUnknownVersion && installedVersion >= GetOwnVersion()))
        return;

    const bool replacing = GetPathType(kManagerProgramPath) == ePathType::File;
    if (!WriteProgram(programPath, drafts.program.c_str(), replacing))
        return;
    while (!RenameFile(drafts.program.c_str(), kManagerProgramPath)) {
        if (!replacing || !listener.AskToTryAgain(kManagerProgramPath)) {
            RemoveFile(drafts.program.c_str());
            return;
        }
    }
}

namespace {

bool StillStands(const sStandingEntry& entry)
{
    return !entry.identity.empty() && FileIdentityText(entry.path.c_str()) == entry.identity;
}

// The new entry is in place. Where it has the path of one that stood, it has replaced it.
void RemoveStandingEntries(const tStandingEntries& standing)
{
    for (const sStandingEntry& entry : standing)
        if (StillStands(entry))
            RemoveFileAndEmptyFolders(entry.path.c_str());
}

// Where the new entry could not be put in place, one that stands stays named.
_guardchar<char> StandingManagerEntry(const tStandingEntries& standing)
{
    const auto stands = std::ranges::find_if(standing, StillStands);
    return stands == standing.end() ? _guardchar<char>() : _guardchar<char>(stands->path.c_str());
}

bool PutManagerEntry(const char* name, const sManagerDrafts& drafts, _guardchar<char>& path)
{
    std::string text;
    if (drafts.entry.empty() || GetPathType(kManagerProgramPath) == ePathType::None || !DesktopEntryPath(name, path) ||
        !ManagerEntryText(name, text) || !WriteNewFile(drafts.entry.c_str(), text, kPublicFilePermissions))
        return false;
    if (RenameFile(drafts.entry.c_str(), path.Text()))
        return true;
    RemoveFile(drafts.entry.c_str());
    return false;
}

} // namespace

// The new entry takes the old one's place in one step, so that the menu never lacks it.
_guardchar<char> ReplaceManagerShortcut(const char* name, const sManagerDrafts& drafts,
                                        const tStandingEntries& standing)
{
    _guardchar<char> path;
    if (!PutManagerEntry(name, drafts, path))
        return StandingManagerEntry(standing);
    RemoveStandingEntries(standing);
    return path;
}
