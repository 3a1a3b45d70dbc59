/*
 * Sizes a picture's box and records it in the drawing. Measure and Draw both start from the
 * picture's size, passed through SizeOr; Draw then cuts the result to the room and fills what an
 * unscaled picture leaves uncovered.
 */
#include "sidoc/boxes/image.h"

#include "raster/picture.h"
#include "sidoc/boxes/drawing.h"

namespace {

void FillBesidePicture(cSiDocDrawing& drawing, const sRect& box, sSize picture, sColour colour)
{
    const cSiDocDrawing::sFill fill{colour};
    // A 30x20 picture in a 50x40 box gets a strip of 20x40 at its right and one of 50x20 below.
    // They overlap in the corner, which does no harm in one colour.
    if (picture.width < box.width)
        drawing.Add({box.x + picture.width, box.y, box.width - picture.width, box.height}, fill);
    if (picture.height < box.height)
        drawing.Add({box.x, box.y + picture.height, box.width, box.height - picture.height}, fill);
}

} // namespace

sSize cSiDocImage::PictureSize() const
{
    return m_picture ? sSize{m_picture->GetWidth(), m_picture->GetHeight()} : sSize();
}

bool cSiDocImage::Measure(cSiDocMetrics&, const sSiDocDrawContext&, sSize& size) const
{
    const bool known = m_picture || HasFixedSize();
    size = known ? SizeOr(PictureSize()) : sSize();
    return known;
}

bool cSiDocImage::Draw(cSiDocMetrics&, cSiDocDrawing& drawing, const sSiDocDrawContext& context, sSize& size) const
{
    const sRect box = m_picture ? context.Fit(SizeOr(PictureSize())) : sRect();
    size = {box.width, box.height};
    if (box.IsEmpty())
        return false;
    const bool scaled = m_mode == eSiDocDrawMode::Scaled;
    drawing.Add(box, cSiDocDrawing::sImage{m_picture, scaled});
    if (!scaled)
        FillBesidePicture(drawing, box, PictureSize(), BackgroundIn(context));
    return true;
}
