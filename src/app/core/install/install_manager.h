// Every install leaves a copy of the manager on the machine. A failure here never fails the install.
#pragma once

#include "app/core/install/install_listener.h"

#include <string>
#include <vector>

// The names at which this install makes the manager and its entry before it renames them into place. They are its own,
// so that another install at the same time, or the next operation of another package, never touches them. Each is
// empty where none could be chosen, and then that file is not made.
struct sManagerDrafts {
    std::string program;
    std::string entry;
    std::string entryPath; // where the entry goes, empty where it has no path

    // For the package's journal, which lists them before either is made.
    std::vector<std::string> Chosen() const;
};
sManagerDrafts ChooseManagerDrafts(const char* entryName);

// Saves the keys that name the manager and its entry before either is put in place, so that the manager's removal finds
// them however the install ends. Gives the entry that they named before.
_guardchar<char> NameManagerFiles(const sManagerDrafts& drafts);

// Copies the running program to the manager's path, unless one that is at least as new is there.
void InstallManager(const char* programPath, const sManagerDrafts& drafts, cInstallListener& listener);

// Gives the path of the manager's new desktop entry, or a null text when none was written. The entry that the keys
// named before goes once the new one is in place.
_guardchar<char> ReplaceManagerShortcut(const char* name, const sManagerDrafts& drafts,
                                        const _guardchar<char>& previous);
