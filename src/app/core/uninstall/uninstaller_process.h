// Uninstallers that run as programs of their own. The calls block, and give the wait status, of which 0 is success.
#pragma once

inline constexpr int kUninstallerNotStarted = -1;

// A command line from the operating system's registry.
int RunUninstallCommand(const char* commandLine);
// The installed manager's uninstall mode.
int RunManagerUninstall(const char* codename);
