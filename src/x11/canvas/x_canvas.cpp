// The X canvas: its place on the drawable, its clip and the canvases made from it.
#include "x11/canvas/x_canvas.h"

#include "x11/canvas/offscreen_canvas.h"
#include "x11/display.h"

#include <algorithm>

bool cXCanvas::Init(Region region, Drawable drawable, GC gc, const sRectEdges& edges)
{
    if (!region || !drawable || !gc)
        return false;
    surface = std::make_shared<cXSurface>(drawable, gc);
    m_place = edges.ToRect();
    m_clip.Add(m_place);
    m_paintLimit.Add(region);
    SelectDefaultFont();
    return true;
}

void cXCanvas::SetScaler(const cUnitScaler* newScaler)
{
    cCanvas::SetScaler(newScaler);
    if (!newScaler)
        return;
    SelectDefaultFont();
    SetPen(kBlack, 1);
}

sRect cXCanvas::OnSurface(const sRect& rect) const
{
    const cUnitConverter units = Units();
    return {m_place.x + units.ToDeviceTruncated(rect.x), m_place.y + units.ToDeviceTruncated(rect.y),
            units.ToDevice(rect.width), units.ToDevice(rect.height)};
}

bool cXCanvas::ExcludeClipRect(const sRect& rect)
{
    m_clip.Subtract(Intersect(OnSurface(rect), m_place));
    return true;
}

bool cXCanvas::AddClipRect(const sRect& rect)
{
    m_clip.Add(Intersect(OnSurface(rect), m_place));
    return true;
}

void cXCanvas::CutToClip(cXRegion& region) const
{
    region.CutTo(m_clip);
    region.CutTo(m_paintLimit);
}

bool cXCanvas::ResetClip()
{
    cXRegion inForce(kDrawableSpace);
    CutToClip(inForce);
    XSetRegion(MainDisplay(), surface->gc, inForce.Get());
    return true;
}

bool cXCanvas::MeetsClip(const sRect& onSurface) const
{
    cXRegion shared(onSurface);
    CutToClip(shared);
    return !shared.IsEmpty();
}

std::unique_ptr<cCanvas> cXCanvas::CreateSubCanvas(const sRect& rect)
{
    const sRect wanted = OnSurface(rect);
    const int right = m_place.x + m_place.width;
    const int bottom = m_place.y + m_place.height;
    const int x = std::min(wanted.x, right);
    const int y = std::min(wanted.y, bottom);

    auto part = std::make_unique<cXCanvas>();
    part->surface = surface;
    part->m_place = {x, y, std::min(wanted.width, right - x), std::min(wanted.height, bottom - y)};
    part->m_clip.Add(wanted);
    part->m_paintLimit.Add(wanted);
    CutToClip(part->m_paintLimit);
    part->SetScaler(scaler);
    return part;
}

std::unique_ptr<cCanvas> cXCanvas::CreateOffscreen(int w, int h, int sourceX, int sourceY)
{
    auto offscreen = std::make_unique<cXOffscreenCanvas>();
    if (!offscreen->Init(surface->drawable, Units().ToDevice(w), Units().ToDevice(h)))
        return nullptr;
    offscreen->SetScaler(scaler);
    if (sourceX != -1 && sourceY != -1)
        offscreen->CopyFrom(0, 0, this, sourceX, sourceY, w, h);
    return offscreen;
}
