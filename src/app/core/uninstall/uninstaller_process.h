// Uninstallers that run as programs of their own. The calls block, and give the wait status, of which 0 is success.
#pragma once

inline constexpr int kUninstallerNotStarted = -1;
// The word after the codename by which the uninstall mode knows that it must keep the manager.
inline constexpr char kKeepManagerWord[] = "keep-manager";

// A command line from the operating system's registry.
int RunUninstallCommand(const char* commandLine);
// The installed manager's uninstall mode, which then keeps the manager, for the wizard that goes on to install.
int RunManagerUninstall(const char* codename);
