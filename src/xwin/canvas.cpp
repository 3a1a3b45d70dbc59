/*
 * Turns the canvas's convenience calls into the few virtual operations that a surface implements.
 * UTF-8 text is widened first and then goes to the W form of the same operation. Picture calls end
 * in DrawPicture, and the scaled one crops to the canvas beforehand, so hidden pixels cost no
 * resampling.
 */
#include "xwin/canvas.h"

#include "base/guardchar.h"
#include "raster/picture.h"

namespace {

// The part of a picture that lands in `visible` when the whole of it is stretched over `whole`.
sPixelRect SourcePart(const cPicture& picture, const sRect& whole, const sRect& visible)
{
    const double width = picture.GetWidth();
    const double height = picture.GetHeight();
    // Adding 0.5 rounds to the nearest pixel. A picture 100 wide, stretched to 200 from x = -50 on
    // a canvas 120 wide, shows 0 to 120: the source starts at 25 and is 60 wide.
    return {static_cast<int>(width / whole.width * (visible.x - whole.x) + 0.5),
            static_cast<int>(height / whole.height * (visible.y - whole.y) + 0.5),
            static_cast<int>(static_cast<double>(visible.width) / whole.width * width + 0.5),
            static_cast<int>(static_cast<double>(visible.height) / whole.height * height + 0.5)};
}

} // namespace

bool cCanvas::DrawText(int x, int y, bool transparent, const char* text, int length)
{
    const auto wide = WideFromUtf8(text, length);
    // The byte length no longer applies, since "é" is two bytes but one unit, so -1 lets the
    // terminator end the text.
    return DrawTextW(x, y, transparent, wide.Text(), -1);
}

bool cCanvas::MeasureText(const char* text, int length, sSize& out)
{
    const auto wide = WideFromUtf8(text, length);
    return MeasureTextW(wide.Text(), -1, out);
}

bool cCanvas::GetCharPositions(const char* text, int length, int* out)
{
    const auto wide = WideFromUtf8(text, length);
    return GetCharPositionsW(wide.Text(), -1, out);
}

bool cCanvas::IsRectVisible(const sRect& rect) const
{
    // The sums are taken in 64 bits, so a far-off rectangle cannot overflow int.
    return rect.x <= GetWidth() && rect.y <= GetHeight() && int64_t{rect.x} + rect.width >= 0 &&
           int64_t{rect.y} + rect.height >= 0;
}

bool cCanvas::DrawPictureAt(sPoint at, const cPicture* picture, const sSize* size)
{
    return DrawPicture(at.x, at.y, picture, size ? size->width : -1, size ? size->height : -1);
}

bool cCanvas::DrawPictureInRect(const cPicture* picture, int w, int h, int x, int y, int scalingMode)
{
    const sRect whole{x, y, w, h};
    const sRect visible = Intersect(whole, {0, 0, GetWidth(), GetHeight()});
    if (!picture || visible.IsEmpty())
        return false;

    sPixelRect source = SourcePart(*picture, whole, visible);
    cPicture part;
    cPicture scaled;
    // `scaled` already has the visible size, so DrawPicture does not resample it again.
    return picture->CopyRect(source, &part) && part.ScaleTo(scalingMode, visible.width, visible.height, &scaled) &&
           DrawPicture(visible.x, visible.y, &scaled, visible.width, visible.height);
}
