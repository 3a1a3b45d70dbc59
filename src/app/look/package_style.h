// The look that the update form and the manager window share. Attaching an element resets it, so attach it first.
#pragma once

#include "app/look/fonts.h"
#include "toolkit/widgets/link_element.h"

inline constexpr sColour kPackageTextColour = 0x734D32;
inline constexpr sColour kPackageFrameColour = 0xE4E0DC;
inline constexpr sColour kPackageAccentColour = 0xC98C2F;
inline constexpr sColour kMutedTextColour = 0xB9AA9C;
inline constexpr sColour kButtonHighlightColour = 0xEAD3B0;

inline void StylePackageLabel(cStaticElement& label)
{
    label.SetColours(kPackageTextColour, kWhite, kWhite);
}

inline void StylePackageLink(cLinkElement& link, const char* text)
{
    link.SetColours(kPackageAccentColour, kWhite, kWhite);
    link.SetFont(GetBoldFont(true));
    link.SetText(text, eTextAlign::Left, false);
}
