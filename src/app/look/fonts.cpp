/*
 * Gives each kind of text its size and weight. UIFont asks for the face's name on each call, so a
 * pointer kept across a change of language may still have the former face.
 */
#include "app/look/fonts.h"

#include "xwin/ui_fonts.h"

namespace {

cFontObject* UIFont(int charWidth, int height, bool bold = false, bool underline = false)
{
    return GetCanvasFont(charWidth, height, GetUIFaceName(), bold, underline, false);
}

} // namespace

cFontObject* GetHeadlineFont()
{
    return UIFont(10, 24);
}

cFontObject* GetTitleFont()
{
    return UIFont(8, 20);
}

cFontObject* GetLargeFont()
{
    return UIFont(6, 17);
}

cFontObject* GetTextFont()
{
    return UIFont(5, 14);
}

cFontObject* GetBoldFont(bool underline)
{
    return UIFont(6, 14, true, underline);
}

cFontObject* GetSmallFont()
{
    return UIFont(5, 13);
}
