// Writes the record of an install into the settings. installed_records.h names its fields and reads it.
#pragma once

#include "app/core/install/install_context.h"
#include "app/core/made_folders.h"

#include <optional>

class cApplicationConfig;

// What the install job knows beyond the context.
struct sRecordExtras {
    _guardchar<char> managerShortcut; // null when none was written
    // Files of the previous version that could not be deleted. They stay listed, so that they are not forgotten.
    _chainlist<_guardchar<char>> undeletedFiles;
    // The folders that this install and the earlier ones made, where the record says so (MadeFoldersToRecord).
    std::optional<tMadeFolders> madeFolders;
};

// Neither deletes the old record nor saves.
void WriteInstalledRecord(const cInstallContext& context, const sRecordExtras& extras, cApplicationConfig& store,
                          const char* baseKey);

// Replaces the record, and sets the installer's own keys, in the shared store or else in the user's. False when
// neither could be saved.
bool SaveInstalledRecord(const cInstallContext& context, const sRecordExtras& extras);
