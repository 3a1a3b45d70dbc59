#pragma once

#include "picture/formats/jpeg2000/jpeg2000_budget.h"
#include "picture/stream_reader.h"

#include <optional>

// The most components that a picture may have: grey, colour, CMYK or either with alpha.
inline constexpr uint32_t kJpeg2000MostComponents = 4;

// OpenJPEG allocates its bookkeeping for every tile of a picture when it reads the main header, and for every code
// block, precinct and packet of a tile before it decodes one, however few bytes the file has: some ten kilobytes for
// each component of a tile, and a few hundred bytes for each code block. This reads the main header and the header of
// each tile part, counts them, and tells whether they fit into a bound of memory and of work. How a tile is coded is
// set in the main header and the first tile part of the tile alone; a later tile part that would change it is refused,
// as OpenJPEG would apply it, but any tile part may change the order of progression. The reader stands at the start of
// the codestream, and is left anywhere.
//
// Gives the fewest levels of resolution that a component of a tile has, by which a decode may be reduced; nothing when
// the file is refused. A codestream that shares a budget with others is also held to what is left of it, and spends
// what was counted of it there.
std::optional<int> FewestLevelsIfPlausible(cStreamReader& in, sJpeg2000Budget* shared = nullptr);
