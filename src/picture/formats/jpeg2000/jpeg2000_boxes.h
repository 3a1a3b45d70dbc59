// The boxes of a JP2 file ahead of its codestream, as far as they change what OpenJPEG holds of it.
#pragma once

#include "picture/stream_reader.h"

#include <optional>

// Once a component mapping applies a palette, OpenJPEG makes a component of the whole picture for each of its columns,
// and keeps the codestream's components until it has made them all.
struct sJp2ColourBoxes {
    // The most columns of a palette, when the file has a mapping too; 0 when it has none.
    uint32_t paletteColumns = 0;
};

// Reads the boxes from the start of the file up to the codestream box, and leaves the reader at its content. OpenJPEG
// reads the colour boxes in the header box, and those that follow it outside; each of them is counted here. Nothing
// when a box is cut.
std::optional<sJp2ColourBoxes> ReadBoxesUpToCodestream(cStreamReader& in);
