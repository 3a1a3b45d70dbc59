#pragma once

#include "base/guardchar.h"
#include "base/ordtree.h"
#include "base/str_key.h"

#include <optional>

class cStreamReader;

// In UTF-8. Where several string tables have a key, the last one's text stands.
using VersionTexts = _ordtree<cStrKey, _guardchar<char>>;

// The texts of the version resource at that offset of an executable; nothing for a damaged one.
std::optional<VersionTexts> ReadVersionTexts(cStreamReader& in, uint32_t fileOffset);
