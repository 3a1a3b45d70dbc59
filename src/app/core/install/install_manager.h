// Every install leaves a copy of the manager on the machine. A failure here never fails the install.
#pragma once

#include "app/core/install/install_listener.h"

// Copies the running program to the manager's path, unless one that is at least as new is there.
void InstallManager(const char* programPath, cInstallListener& listener);

// Gives the path of the manager's new desktop entry, or a null text when none was written.
_guardchar<char> ReplaceManagerShortcut(const char* name);
