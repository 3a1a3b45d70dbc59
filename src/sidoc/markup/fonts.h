// The fonts of blocks and words. Both functions give an index into the font table, or report a fault to the reader and
// give nothing.
#pragma once

#include "sidoc/font_entry.h"
#include "sidoc/markup/reader.h"

#include <optional>

// Applies a definition such as "verd,16,6,bu" to the font around a block.
std::optional<uint16_t> ParseSiDocFont(sSiDocReader& reader, std::string_view definition, sSiDocFont& font);

// kSiDocNoIndex for a word without styles, which takes its block's font.
std::optional<uint16_t> GetSiDocRunFont(sSiDocReader& reader, sSiDocFont font);
