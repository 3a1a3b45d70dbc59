#pragma once

#include "x11/canvas/region.h"
#include "xwin/colour.h"

#include <map>
#include <optional>
#include <vector>

class cPicture;

// The drawable that a canvas and its sub-canvases share, with its drawing context. It owns neither, and works in the
// drawable's own pixels.
class cXSurface
{
public:
    cXSurface(Drawable drawable, GC gc) : drawable(drawable), gc(gc) {}

    // For a pixmap, of which the screen hides nothing.
    void SetReadableArea(const sRect& area) { m_readable = area; }

    // The screen's nearest pixel value.
    unsigned long AllocPixel(sColour colour);
    void SetColour(sColour colour);
    void SetLine(int width, int capStyle);
    void Fill(const sRect& rect);

    bool Put(const cPicture& picture, sPoint at);
    // Makes the picture as large as the rectangle, and reads what lies on the drawable and the screen.
    bool Read(const sRect& rect, cPicture& picture);
    // Puts back the part that Read can read.
    bool PutReadable(const cPicture& picture, sPoint at);

    bool CanRead(const sRect& rect) { return !Intersect(rect, ReadableArea()).IsEmpty(); }

    const Drawable drawable;
    const GC gc;

private:
    const sRect& ReadableArea();
    bool PutPart(const cPicture& picture, sPoint at, const sRect& limit);
    unsigned long NearestPaletteEntry(sColour colour);

    std::optional<sRect> m_readable;
    // Only at depth 8.
    std::vector<XColor> m_palette;
    std::map<sColour, unsigned long> m_pixels;
};
