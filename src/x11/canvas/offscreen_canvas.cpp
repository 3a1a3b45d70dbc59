#include "x11/canvas/offscreen_canvas.h"

cXOffscreenCanvas::~cXOffscreenCanvas()
{
    if (m_pixmap)
        XFreePixmap(MainDisplay(), m_pixmap);
}

bool cXOffscreenCanvas::Init(Drawable parent, int width, int height)
{
    const sRect whole{0, 0, width, height};
    if (!parent || whole.IsEmpty() || Intersect(whole, kDrawableSpace) != whole)
        return false;
    Display* const display = MainDisplay();
    m_pixmap = XCreatePixmap(display, parent, width, height, XDisplayPlanes(display, XDefaultScreen(display)));
    m_context.emplace(m_pixmap);
    if (!cXCanvas::Init(cXRegion(whole).Get(), m_pixmap, m_context->Get(), {0, 0, width, height}))
        return false;
    surface->SetReadableArea(whole);
    return true;
}
