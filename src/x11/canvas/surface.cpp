#include "x11/canvas/surface.h"

#include "raster/picture.h"
#include "x11/canvas/images.h"

#include <algorithm>
#include <cstdlib>

namespace {

Colormap DefaultColours()
{
    return XDefaultColormap(MainDisplay(), XDefaultScreen(MainDisplay()));
}

// Keeps a channel's top bits and repeats them over 16.
int Widened(uint8_t channel, int bits)
{
    const int top = channel >> (8 - bits);
    int wide = 0;
    for (int shift = 16 - bits; shift >= 0; shift -= bits)
        wide |= top << shift;
    return wide;
}

unsigned long AllocFromServer(sColour colour)
{
    constexpr unsigned long kPixelOnFailure = 1;
    XColor wanted{};
    wanted.red = RedOf(colour) << 8;
    wanted.green = GreenOf(colour) << 8;
    wanted.blue = BlueOf(colour) << 8;
    wanted.flags = DoRed | DoGreen | DoBlue;
    return XAllocColor(MainDisplay(), DefaultColours(), &wanted) ? wanted.pixel : kPixelOnFailure;
}

bool HasPictureLayout(const Visual& visual)
{
    return visual.c_class == TrueColor && visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 &&
           visual.blue_mask == 0xFF;
}

// The server refuses to read any part of a window that is off the screen.
sRect PartOnScreen(Window window)
{
    sSize size;
    sRect screen;
    Window child;
    if (!GetXWindowSize(window, size) ||
        !XTranslateCoordinates(MainDisplay(), GetRootWindow(), window, 0, 0, &screen.x, &screen.y, &child))
        return {};
    sSize screenSize;
    GetXWindowSize(GetRootWindow(), screenSize);
    return Intersect({0, 0, size.width, size.height}, {screen.x, screen.y, screenSize.width, screenSize.height});
}

} // namespace

unsigned long cXSurface::AllocPixel(sColour colour)
{
    const int screen = XDefaultScreen(MainDisplay());
    const int depth = XDisplayPlanes(MainDisplay(), screen);
    if (depth == 24 && HasPictureLayout(*XDefaultVisual(MainDisplay(), screen)))
        return PicturePixelOf(colour) & 0xFFFFFF;

    const auto [known, isNew] = m_pixels.try_emplace(colour, 0);
    if (isNew && depth == 8)
        known->second = NearestPaletteEntry(colour);
    else if (isNew && (depth == 15 || depth == 16 || depth == 24 || depth == 32))
        known->second = AllocFromServer(colour);
    return known->second;
}

unsigned long cXSurface::NearestPaletteEntry(sColour colour)
{
    if (m_palette.empty()) {
        m_palette.resize(256);
        for (unsigned long pixel = 0; XColor & entry : m_palette)
            entry.pixel = pixel++;
        XQueryColors(MainDisplay(), DefaultColours(), m_palette.data(), static_cast<int>(m_palette.size()));
    }
    const int red = Widened(RedOf(colour), 3);
    const int green = Widened(GreenOf(colour), 3);
    const int blue = Widened(BlueOf(colour), 2);
    const auto distance = [&](const XColor& entry) {
        return std::abs(blue - entry.blue) + 4 * std::abs(green - entry.green) + 2 * std::abs(red - entry.red);
    };
    return std::ranges::min_element(m_palette, {}, distance)->pixel;
}

void cXSurface::SetColour(sColour colour)
{
    XSetForeground(MainDisplay(), gc, AllocPixel(colour));
}

void cXSurface::SetLine(int width, int capStyle)
{
    // Width 0 is X's fast line of one pixel.
    XSetLineAttributes(MainDisplay(), gc, width > 1 ? width : 0, LineSolid, capStyle, JoinBevel);
}

void cXSurface::Fill(const sRect& rect)
{
    if (const sRect part = Intersect(rect, kDrawableSpace); !part.IsEmpty())
        XFillRectangle(MainDisplay(), drawable, gc, part.x, part.y, part.width, part.height);
}

const sRect& cXSurface::ReadableArea()
{
    if (!m_readable)
        m_readable = PartOnScreen(drawable);
    return *m_readable;
}

bool cXSurface::Read(const sRect& rect, cPicture& picture)
{
    const sRect part = Intersect(rect, ReadableArea());
    return !part.IsEmpty() && picture.CreateFilled(0, rect.width, rect.height) &&
           GetPixels(MainDisplay(), drawable, part, picture, {part.x - rect.x, part.y - rect.y});
}

bool cXSurface::Put(const cPicture& picture, sPoint at)
{
    return PutPart(picture, at, kDrawableSpace);
}

bool cXSurface::PutReadable(const cPicture& picture, sPoint at)
{
    return PutPart(picture, at, ReadableArea());
}

bool cXSurface::PutPart(const cPicture& picture, sPoint at, const sRect& limit)
{
    const sRect part = Intersect({at.x, at.y, picture.GetWidth(), picture.GetHeight()}, limit);
    return part.IsEmpty() || PutPixels(MainDisplay(), drawable, gc, picture.GetPixels(), picture.GetWidth(),
                                       {part.x - at.x, part.y - at.y, part.width, part.height}, {part.x, part.y});
}
