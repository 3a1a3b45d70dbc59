// The headers and the resource tree of a Windows executable, which is only read and never run.
#pragma once

#include "base/ordtree.h"

#include <optional>
#include <vector>

class cStreamReader;

struct sPeHeaders {
    uint32_t timeStamp = 0;
    // Of the resource section.
    uint32_t address = 0;
    uint32_t size = 0;
    uint32_t fileOffset = 0;
};

// One resource in one language.
struct sResLangEntry {
    uint32_t fileOffset = 0;
    uint32_t size = 0;
};

// The resources of one type by id, each with its languages in the file's order. Named ones have negative ids.
using ResourcesById = _ordtree<int32_t, std::vector<sResLangEntry>>;

struct sPeResources {
    ResourcesById icons;
    ResourcesById versions;
};

// Nothing for a file that is no executable or has no resource section.
std::optional<sPeHeaders> ReadPeHeaders(cStreamReader& in);
// False for a tree that is malformed or leaves its section.
bool ReadPeResources(cStreamReader& in, const sPeHeaders& headers, sPeResources& resources);
