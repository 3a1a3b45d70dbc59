#include "xwin/font_object.h"

#include "base/guardchar.h"
#include "xwin/canvas.h"

bool cFontObject::SelectInto(cCanvas& canvas)
{
    return canvas.SelectFont(this);
}

bool cFontObject::MeasureText(const char* text, int length, sSize& out) const
{
    const auto wide = WideFromUtf8(text, length);
    return MeasureTextW(wide.Text(), -1, out);
}
