// The block in the program's file that an outside tool patches to turn the program itself into an installer. Its
// layout is in docs/command-line.md.
#pragma once

#include "base/guardchar.h"

#include <array>
#include <cstdint>
#include <span>

class cFileIOTarget;

struct sCommandBlock {
    static constexpr size_t kSize = 8192;
    enum class eMode : uint8_t { PackageInside = 1, PackageNamed = 2, AsBuilt = '<' };

    eMode mode;
    char packagePath[255]; // need not be terminated
    uint32_t packageOffset;
    uint32_t blockPosition; // in the program file
    uint32_t builtSize;     // of the program file
    unsigned char restoreRecords[7924];

    static sCommandBlock AsBuilt();
    // As the running program's file holds it.
    static sCommandBlock Own();

    std::span<const unsigned char> Bytes() const { return {reinterpret_cast<const unsigned char*>(this), kSize}; }
    bool operator==(const sCommandBlock&) const = default;
};

// True when the block is patched and names a usable package; only then do the outputs mean anything.
bool ReadCommandBlock(const char* programPath, _guardchar<char>& packagePath, uint32_t& packageOffset);
bool IsCommandBlockPristine();
// Where a copy of the program file holds the block as built, or -1.
int64_t FindCommandBlock(cFileIOTarget* target);
