// The 'name' table. UTF-16 names become UTF-8; Macintosh and ISO names stay as they are.
#pragma once

#include "fonts/glyph_provider.h"
#include "fonts/providers/sfnt/directory.h"

// The names of a loaded face, from the Windows records where there are some.
bool ReadNames(cFontFile& file, const sSfntTable& table, sFaceNames& names);

// The name that a face is filed under, from the Macintosh or Unicode record where there is one.
bool ReadProbeFamilyName(cFontFile& file, const sSfntTable& table, _guardchar<char>& name);
