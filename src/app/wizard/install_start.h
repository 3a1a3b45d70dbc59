#pragma once

#include <cstdint>

// The install mode: opens and checks the package behind a small form, and then shows the wizard. Gives the exit code.
int RunInteractiveInstall(const char* programPath, const char* packagePath, uint32_t byteOffset);
