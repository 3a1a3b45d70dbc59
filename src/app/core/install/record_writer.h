// Writes the record of an install into the settings. installed_records.h names its fields and reads it.
#pragma once

#include "app/core/install/install_context.h"

class cApplicationConfig;

// What the install job knows beyond the context.
struct sRecordExtras {
    _guardchar<char> managerShortcut; // null when none was written
    // Files of the previous version that could not be deleted. They stay listed, so that they are not forgotten.
    _chainlist<_guardchar<char>> undeletedFiles;
};

// Neither deletes the old record nor saves.
void WriteInstalledRecord(const cInstallContext& context, const sRecordExtras& extras, cApplicationConfig& store,
                          const char* baseKey);

// Replaces the record, and sets the installer's own keys, in the shared store or else in the user's. False when
// neither could be saved.
bool SaveInstalledRecord(const cInstallContext& context, const sRecordExtras& extras);
