// Menus in a window of their own, which run modally and give the id of the chosen entry. Positions are on the screen,
// and the owner is any element of the window beneath. For the GUI thread.
#pragma once

#include "base/guardchar.h"
#include "base/ordtree.h"
#include "toolkit/widgets/setting.h"
#include "xwin/geometry.h"

#include <cstdint>

class cChildElement;
class cFontObject;
class cPictureMap;

// The menu was dismissed, or could not be shown.
inline constexpr int kPopupDismissed = -1;
// The minimum width of a context menu.
inline constexpr int kContextMenuWidth = 100;

// An entry with neither a text nor a picture is not shown.
struct sTextItem {
    _guardchar<char> text;
    _guardchar<char> hint;
    uint64_t data = 0; // the caller's
    int pictureId = -1;
    int height = -1;        // below 1 it follows the text and the picture
    bool separator = false; // above the entry
};

// By id, which is also their order. They stay unchanged while their menu runs.
using cTextItems = _ordtree<int, sTextItem>;

cTextItems CopyTextItems(const cTextItems& items);

// What is not set is the theme's.
struct sPopupStyle {
    int minWidth = 0;
    const cPictureMap* pictures = nullptr;
    int currentId = -1; // starts with the focus
    sColour background = kNoColour;
    sColour textColour = kNoColour;
    sColour hoverBackground = kNoColour;
    sColour hoverTextColour = kNoColour;
    sColour pressedBackground = kNoColour;
    sColour pressedTextColour = kNoColour;
    sColour focusedBackground = kNoColour;
    sColour focusedTextColour = kNoColour;
    sColour frameColour = kNoColour;
    cFontObject* font = nullptr;
};

// The defaults, with the theme's background, text and frame colours filled in.
void InitPopupStyle(sPopupStyle& style);

// The room that the entries need. False without an owner or a font.
bool MeasurePopupItems(cChildElement* owner, const cTextItems& items, const cPictureMap* pictures, sSize& out,
                       const cFontObject* font = nullptr);

// The height is that of the entries' area, without the frame. The menu is moved or cut to fit on the screen.
int TrackPopup(cChildElement* owner, const cTextItems& items, const sRect& place, const sPopupStyle& style = {});
// As large as its entries, and at least `minWidth` wide.
int TrackPopupAutoSize(cChildElement* owner, const cTextItems& items, int x, int y, int minWidth,
                       const sPopupStyle& style = {});
// The same with the style's minimum width. The style may be null.
int TrackPopupStyled(cChildElement* owner, const cTextItems& items, int x, int y, const sPopupStyle* style);
