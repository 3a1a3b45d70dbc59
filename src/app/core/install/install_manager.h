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

// The manager's entries that stood before this install put its own in place, whatever language named them: the one
// that the keys named first. Each goes once the new one is in place, if it is still the same file by then; an entry
// that another install has put in place since stays, so that two installs at once never remove each other's.
struct sStandingEntry {
    std::string path;
    std::string identity; // as FileIdentityText gives it
};
using tStandingEntries = std::vector<sStandingEntry>;

// Saves the keys that name the manager and its entry before either is put in place, so that the manager's removal finds
// them however the install ends. Gives the entries that stand.
tStandingEntries NameManagerFiles(const sManagerDrafts& drafts);

// Copies the running program to the manager's path, unless one that is at least as new is there.
void InstallManager(const char* programPath, const sManagerDrafts& drafts, cInstallListener& listener);

// Gives the path of the manager's new desktop entry, once the standing ones have gone. Where none could be written,
// gives the first that stands, or a null text when there is none.
_guardchar<char> ReplaceManagerShortcut(const char* name, const sManagerDrafts& drafts,
                                        const tStandingEntries& standing);
