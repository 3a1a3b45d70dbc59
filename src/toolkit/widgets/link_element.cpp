#include "toolkit/widgets/link_element.h"

#include "toolkit/theme.h"

void cLinkElement::InitStyle()
{
    cStaticElement::InitStyle();
    SetTextColour(ThemeColour(kColourLink));
    SetFont(GetDefaultUnderlineFont());
}

void cLinkElement::OnPointerButton(int /*x*/, int /*y*/, int button, bool pressed, bool /*ctrl*/, bool /*shift*/)
{
    if (button == kLeftButton && !pressed)
        PostAction();
}
