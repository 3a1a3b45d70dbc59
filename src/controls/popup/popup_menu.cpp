/*
 * Sizes a popup menu, fits it on the screen and runs it. TrackPopupStyled passes to
 * TrackPopupAutoSize, which measures the entries and passes to TrackPopup, where a cPopupMaster is
 * made and run. The measuring uses cPopupMaster's RowHeight and PictureOf, so it counts the same
 * rows that are built later.
 */
#include "controls/popup/popup_menu.h"

#include "controls/popup/popup_master.h"
#include "toolkit/theme.h"

namespace {

constexpr int kBothFrames = 2 * cPopupMaster::kFrameWidth;

// A menu that does not fit below its point takes the side with more room.
sRect FitOnScreen(sRect place, sSize screen)
{
    // A width of 100 at x 950 on a screen 1000 wide moves to 900; one wider than the screen starts
    // at 0.
    if (place.x + place.width > screen.width)
        place.x = std::max(screen.width - place.width, 0);
    const int roomBelow = screen.height - place.y;
    if (place.height <= roomBelow)
        return place;
    // On a screen 1000 high, a menu of 400 at y 700 has 300 below it and moves up to y 300. One of
    // 800 is cut to 700 and starts at 0.
    if (place.y > roomBelow) {
        place.height = std::min(place.y, place.height);
        place.y -= place.height;
    } else {
        place.height = roomBelow;
    }
    return place;
}

} // namespace

void InitPopupStyle(sPopupStyle& style)
{
    style = {};
    style.background = ThemeColour(kColourBackground);
    style.textColour = ThemeColour(kColourText);
    style.frameColour = ThemeColour(kColourControlFrame);
}

bool MeasurePopupItems(cChildElement* owner, const cTextItems& items, const cPictureMap* pictures, sSize& out,
                       const cFontObject* font)
{
    if (owner && !font)
        font = owner->GetDefaultFont();
    if (!owner || !font)
        return false;
    out = {};
    for (const auto& [id, item] : items) {
        const cPicture* const picture = cPopupMaster::PictureOf(item, pictures);
        const int height = cPopupMaster::RowHeight(*owner, item, picture, font);
        if (height == 0)
            continue;
        const int width = cButtonChild::MeasureWidth(owner, item.text.text, picture, ePictureLayout::LeftOfText, font);
        out.width = std::max(out.width, width);
        out.height += height + (item.separator ? cPopupMaster::kSeparatorHeight : 0);
    }
    // Only the width gets its frame here; TrackPopup adds that of the height.
    out.width += kBothFrames;
    return true;
}

int TrackPopup(cChildElement* owner, const cTextItems& items, const sRect& place, const sPopupStyle& style)
{
    if (!owner || items.IsEmpty())
        return kPopupDismissed;
    sSize screen;
    // An unknown or empty screen size leaves the place as the caller gave it.
    const bool knowsScreen = owner->GetScreenSize(screen) && screen.width != 0 && screen.height != 0;
    const sRect fitted = knowsScreen ? FitOnScreen(place, screen) : place;
    return owner->RunPopup(fitted.x, fitted.y, fitted.width, fitted.height + kBothFrames,
                           std::make_unique<cPopupMaster>(items, style));
}

int TrackPopupAutoSize(cChildElement* owner, const cTextItems& items, int x, int y, int minWidth,
                       const sPopupStyle& style)
{
    sSize size;
    if (!MeasurePopupItems(owner, items, style.pictures, size, style.font))
        return kPopupDismissed;
    // Entries 80 wide with a minimum of 100 give 100.
    return TrackPopup(owner, items, {x, y, std::max(size.width, minWidth), size.height}, style);
}

int TrackPopupStyled(cChildElement* owner, const cTextItems& items, int x, int y, const sPopupStyle* style)
{
    const sPopupStyle used = style ? *style : sPopupStyle{};
    return TrackPopupAutoSize(owner, items, x, y, used.minWidth, used);
}

cTextItems CopyTextItems(const cTextItems& items)
{
    cTextItems copy;
    for (const auto& [id, item] : items)
        copy[id] = item;
    return copy;
}
