/*
 * Turns the bytes of a compact font file into a header and glyph outlines. The header is read
 * first, because its scales and origins convert each byte coordinate to em units while a glyph is
 * decoded. Reading and checking are separate steps: Read accepts the format and bounds the code
 * table, and HasUsableGeometry then judges the numbers.
 */
#include "fonts/providers/custom_glyphs_format.h"

#include <cmath>

namespace {

constexpr std::string_view kMagic = "PYXF";
constexpr int kFaceNameSize = 32;
constexpr uint32_t kSmallestCodeTable = 4;
constexpr uint32_t kLargestCodeTable = 0x20000;
constexpr uint8_t kStyleBold = 1;
constexpr uint8_t kStyleItalic = 2;

// In place of the point count: the real one follows in 16 bits.
constexpr uint8_t kLongCount = 255;

// The four flag bits of a point. A coordinate that is not stored repeats.
constexpr uint8_t kKindBits = 3;
constexpr uint8_t kHasY = 4;
constexpr uint8_t kHasX = 8;

_typebuf<sPathPoint> ReadPoints(cByteReader& in, int count, const sCustomGlyphsHeader& header)
{
    // Two points share a flag byte, the low half first, so 3 points take 2 bytes. All flags
    // precede the coordinates.
    cByteReader flagPairs = in.Take((count + 1) / 2);
    _typebuf<sPathPoint> points(in.Ok() ? count : 0);
    uint8_t flags = 0, x = 0, y = 0;
    for (int index = 0; index < points.count; ++index) {
        flags = index % 2 == 0 ? flagPairs.U8() : flags >> 4;
        if (flags & kHasX)
            x = in.U8();
        if (flags & kHasY)
            y = in.U8();
        points[index] = {header.EmX(x), header.EmY(y), static_cast<unsigned char>(kPathMove + (flags & kKindBits))};
    }
    // Coordinates that break off part way discard the points already decoded, too.
    if (in.Failed())
        points.Free();
    return points;
}

} // namespace

bool sCustomGlyphsHeader::Read(cFontFile& file)
{
    cFontBytes in = file.Read(0, kSize);
    in.SetOrder(std::endian::little);
    if (in.Text(kMagic.size()) != kMagic)
        return false;
    faceName = in.Text(kFaceNameSize);
    ranges.high = in.U64();
    ranges.low = in.U64();
    for (float* field : {&xScale, &yScale, &xOrigin, &yOrigin, &ascent, &descent})
        *field = in.F32();
    codeTableSize = in.U32();
    glyphCount = in.U16();
    const uint8_t style = in.U8();
    bold = style & kStyleBold;
    italic = style & kStyleItalic;
    return codeTableSize >= kSmallestCodeTable && codeTableSize <= kLargestCodeTable;
}

bool sCustomGlyphsHeader::HasUsableGeometry() const
{
    // EmX and EmY are linear, so finite values at 255 also cover the smaller coordinates. The
    // scales are tested themselves, since dividing by infinity gives a finite 0.
    const float values[] = {xScale, yScale, EmX(UINT8_MAX), EmY(UINT8_MAX), ascent, descent};
    return xScale != 0 && yScale != 0 && std::ranges::all_of(values, [](float value) { return std::isfinite(value); });
}

void DecodeCustomGlyph(cByteReader& in, const sCustomGlyphsHeader& header, sGlyphOutline& outline)
{
    const uint8_t advance = in.U8();
    const uint8_t count = in.U8();
    if (in.Failed())
        return;
    // An advance is a distance, so the origin is not added: 50 at a scale of 100 is 0.5 em.
    outline.width = advance / header.xScale;
    // The bytes 255, 44, 1 mean 300 points. A glyph of exactly 255 points needs the long form as
    // well.
    outline.points = ReadPoints(in, count == kLongCount ? in.U16LE() : count, header);
    outline.MeasurePoints();
}
