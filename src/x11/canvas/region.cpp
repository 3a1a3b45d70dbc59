#include "x11/canvas/region.h"

sRect cXRegion::Bounds() const
{
    XRectangle box;
    XClipBox(m_region, &box);
    return {box.x, box.y, box.width, box.height};
}

void cXRegion::Add(const sRect& rect)
{
    const sRect part = Intersect(rect, kDrawableSpace);
    XRectangle box{static_cast<short>(part.x), static_cast<short>(part.y), static_cast<unsigned short>(part.width),
                   static_cast<unsigned short>(part.height)};
    XUnionRectWithRegion(&box, m_region, m_region);
}
