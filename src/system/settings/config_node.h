#pragma once

#include "base/buffers.h"
#include "base/ordtree.h"
#include "base/str_key.h"

// What a settings file can hold.
inline constexpr size_t kMaxConfigValueSize = 65535;
inline constexpr size_t kMaxConfigNameLength = 255;
// Levels below a file's root. Reading, writing and freeing a tree recurse once for each.
inline constexpr size_t kMaxConfigDepth = 512;

inline constexpr uint32_t kConfigMapDepthLimit = 2048;

// One node of a settings tree. Names are never empty.
struct sConfigNode {
    _typebuf<unsigned char> value;
    _ordtree<cStrKey, sConfigNode> children{kConfigMapDepthLimit};
};
