// What the program is asked to do, by its command line or by a patched command block.
#pragma once

#include "base/guardchar.h"

#include <cstdint>
#include <optional>
#include <span>

enum class eMode : int { Manager, Install, SilentInstall, Uninstall, Update, Make, Remove, Version };

struct sCommand {
    eMode mode = eMode::Manager;
    _guardchar<char> argument;    // a package file, a package's codename or a scenario
    _guardchar<char> outputPath;  // Make
    _guardchar<char> build32Path; // Make
    uint32_t packageOffset = 0;   // Install and SilentInstall
    bool quiet = false;           // Update
    bool keepManager = false;     // Uninstall: the wizard removes an old package, and the manager stays
};

// `words` are those after the program's name. Nothing for a bad command line.
std::optional<sCommand> ChooseCommand(const char* programPath, std::span<const char* const> words);
