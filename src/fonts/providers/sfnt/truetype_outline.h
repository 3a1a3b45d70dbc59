#pragma once

#include "fonts/font_file.h"
#include "raster/vector/path_point.h"

#include <functional>
#include <vector>

// Gives the 'glyf' data of a glyph.
using GlyphDataReader = std::function<cFontBytes(uint16_t glyph)>;

// The closed contours of a simple or composite glyph, multiplied by `scale`. None when the data is broken, or when
// composites nest too deeply or add up to too much.
std::vector<sPathPoint> DecodeTrueTypeOutline(uint16_t glyph, cByteReader data, float scale,
                                              const GlyphDataReader& readComponent);
