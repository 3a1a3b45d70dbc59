// The X canvas: rectangles, lines and pictures.
#include "x11/canvas/x_canvas.h"

#include "raster/picture.h"
#include "x11/display.h"

#include <algorithm>
#include <climits>

namespace {

// The picture itself when it has the rectangle's size, else a resampled copy in `storage`. Null on failure.
const cPicture* Fitted(const cPicture& picture, const sRect& rect, cPicture& storage)
{
    if (picture.GetWidth() == rect.width && picture.GetHeight() == rect.height)
        return &picture;
    return picture.Resize(rect.width, rect.height, &storage) ? &storage : nullptr;
}

// A rule across a long scrolled page must not wrap around to the other side.
int WithinXRange(int coordinate)
{
    return std::clamp(coordinate, SHRT_MIN, SHRT_MAX);
}

// How much of a side to copy from `start`, when a length below 1 means all that is left.
int CopiedLength(int length, int start, int side)
{
    return length < 1 ? side - start : std::min(length, side - start);
}

} // namespace

bool cXCanvas::FillRect(const sRect& rect, sColour fill, sColour frame)
{
    if (!IsRectInClip(rect))
        return true;
    sRect box = Units().ToDevice(rect);
    box.x += m_place.x;
    box.y += m_place.y;
    surface->SetColour(fill);
    surface->Fill(box);
    if (frame == fill)
        return true;

    const int line = Units().ToDevice(1);
    surface->SetColour(frame);
    surface->SetLine(line, CapButt);
    const sRect sides[] = {
        {box.x, box.y, box.width, line},
        {box.x, box.y, line, box.height},
        {box.x, box.y + box.height - line, box.width, line},
        {box.x + box.width - line, box.y, line, box.height},
    };
    for (const sRect& side : sides)
        surface->Fill(Intersect(side, box));
    return true;
}

bool cXCanvas::SetPen(sColour colour, int width)
{
    surface->SetLine(Units().ToDevice(width), CapRound);
    surface->SetColour(colour);
    return true;
}

bool cXCanvas::DrawLine(sPoint from, sPoint to)
{
    // A scaled pen is centred on its line, but should cover the logical pixels right of it or below it.
    sPoint origin{m_place.x, m_place.y};
    if (scaler && from != to)
        (from.x == to.x ? origin.x : origin.y) += static_cast<int>(scaler->GetScale() * 0.5 + 0.25);
    const auto x = [&](sPoint point) { return WithinXRange(origin.x + Units().ToDevice(point.x)); };
    const auto y = [&](sPoint point) { return WithinXRange(origin.y + Units().ToDevice(point.y)); };
    XDrawLine(MainDisplay(), surface->drawable, surface->gc, x(from), y(from), x(to), y(to));
    return true;
}

bool cXCanvas::DrawPicture(int x, int y, const cPicture* picture, int w, int h)
{
    if (!picture)
        return false;
    const sRect place = OnSurface({x, y, w == -1 ? picture->GetWidth() : w, h == -1 ? picture->GetHeight() : h});
    if (place.width == 0 || place.height == 0)
        return false;
    if (!MeetsClip(place))
        return true;
    cPicture resampled;
    const cPicture* const shown = Fitted(*picture, place, resampled);
    return shown && surface->Put(*shown, {place.x, place.y});
}

bool cXCanvas::DrawPictureBlended(sPoint at, const cPicture* picture, const sSize* size)
{
    if (!picture)
        return false;
    const sSize wanted = size ? *size : sSize{picture->GetWidth(), picture->GetHeight()};
    const sRect place = OnSurface({at.x, at.y, wanted.width, wanted.height});
    if (!MeetsClip(place) || !surface->CanRead(place))
        return true;
    cPicture resampled;
    cPicture blend;
    const cPicture* const shown = Fitted(*picture, place, resampled);
    return shown && surface->Read(place, blend) && shown->BlendOnto(0, 0, &blend) &&
           surface->PutReadable(blend, {place.x, place.y});
}

bool cXCanvas::CopyFrom(int x, int y, const cCanvas* source, int sourceX, int sourceY, int w, int h)
{
    const auto* const other = dynamic_cast<const cXCanvas*>(source);
    if (!other)
        return false;
    const sRect& area = other->m_place;
    const sPoint from{Units().ToDeviceTruncated(sourceX), Units().ToDeviceTruncated(sourceY)};
    if (from.x >= area.width || from.y >= area.height)
        return false;
    const sRect to = OnSurface({x, y, std::max(w, 0), std::max(h, 0)});
    XCopyArea(MainDisplay(), other->surface->drawable, surface->drawable, surface->gc, area.x + from.x, area.y + from.y,
              CopiedLength(to.width, from.x, area.width), CopiedLength(to.height, from.y, area.height), to.x, to.y);
    return true;
}

bool cXCanvas::ReadPixels(cPicture& out, const sRect* rect)
{
    return surface->Read(rect ? sRect{m_place.x + rect->x, m_place.y + rect->y, rect->width, rect->height} : m_place,
                         out);
}
