#include "toolkit/widgets/link_element.h"

#include "toolkit/theme.h"
#include "xwin/canvas.h"

void cLinkElement::InitStyle()
{
    cStaticElement::InitStyle();
    SetTextColour(ThemeColour(kColourLink));
    SetFont(GetDefaultUnderlineFont());
}

void cLinkElement::OnPaint(cCanvas& canvas)
{
    cStaticElement::OnPaint(canvas);
    if (HasFocus())
        PaintFocusFrame(canvas);
}

// Around the text rather than the element, which may be far wider.
void cLinkElement::PaintFocusFrame(cCanvas& canvas)
{
    sSize size;
    if (!GetPreferredSize(size))
        return;
    const int right = std::min(size.width, GetWidth()) - 1;
    const int bottom = GetHeight() - 1;
    canvas.SetPen(GetColours().text, 1);
    sPoint from;
    for (const sPoint to : {sPoint{right, 0}, {right, bottom}, {0, bottom}, {0, 0}})
        canvas.DrawLine(std::exchange(from, to), to);
}

void cLinkElement::OnPointerButton(int /*x*/, int /*y*/, int button, bool pressed, bool /*ctrl*/, bool /*shift*/)
{
    if (button == kLeftButton && !pressed)
        PostAction();
}

void cLinkElement::OnKeyDown(int key, bool shift, bool ctrl, bool alt)
{
    if ((key == kKeyEnter || key == kKeySpace) && !shift && !ctrl && !alt)
        PostAction();
}
