#pragma once

#include "fonts/character_map.h"
#include "fonts/providers/sfnt/directory.h"

// Adds the Windows subtables of the 'cmap' table to the map or, when that leaves it empty, the Macintosh ones; of two
// entries for a code the later stays. Formats other than 0, 4 and 6 are passed over. False for a broken table.
bool ReadCmap(cFontFile& file, const sSfntTable& table, cCharacterMap& map);
