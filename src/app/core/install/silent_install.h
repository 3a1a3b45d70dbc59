#pragma once

#include <cstdint>

// Installs the package in its first language and shows nothing. Gives 0, or the number of the eStartResult or
// eInstallResult with which it failed.
int RunSilentInstall(const char* programPath, const char* packagePath, uint32_t byteOffset);
