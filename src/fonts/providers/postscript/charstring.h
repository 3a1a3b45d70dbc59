// Runs the programs that draw the glyphs of Type 1 and CFF fonts. Hints are passed over.
#pragma once

#include "fonts/font_file.h"
#include "raster/vector/path_point.h"

#include <optional>
#include <vector>

// How a running charstring reaches the rest of its font. What the font lacks is a failed reader.
class cPDFType1CharStringProvider
{
public:
    virtual ~cPDFType1CharStringProvider() = default;

    virtual int64_t GetCharStringCount() const = 0;
    virtual cFontBytes GetCharString(uint16_t glyph) = 0;
    // By the UTF-16 unit of the glyph's name.
    virtual cFontBytes GetCharStringForCode(uint16_t code) = 0;
    // The provider adds its bias.
    virtual cByteReader GetSubr(int /*number*/) const { return cFontBytes(); }
    virtual cByteReader GetGlobalSubr(int /*number*/) const { return cFontBytes(); }
};

// In charstring units, with every contour closed.
struct sCharStringOutline {
    std::vector<sPathPoint> points;
    float width = 0; // 0 unless hsbw or sbw states it
    float widthY = 0;
};

// `type` is 1 or 2. Nothing for another type, and for a charstring that is faulty or asks for too much work.
std::optional<sCharStringOutline> InterpretCharString(cPDFType1CharStringProvider& font, int type, cByteReader bytes);
