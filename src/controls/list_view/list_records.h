// What a list view is made of: columns, rows and cells, and the look that they share.
#pragma once

#include "base/guardchar.h"
#include "base/ordtree.h"
#include "toolkit/widgets/setting.h"
#include "xwin/text_align.h"

#include <cstdint>
#include <optional>

class cFontObject;
class cListViewSortProvider;
class cPicture;
class cPictureMap;

inline constexpr int kNoRow = -1;
inline constexpr int kNoIcon = -1;

struct sListCellText {
    static constexpr int kFullBar = 255;

    uint64_t value = 0; // the owner's
    _guardchar<char> text;
    sColour textColour = kNoColour;
    int rowId = kNoRow;
    int icon = kNoIcon;
    int height = 0;  // with the padding; 0 until it is measured
    int indent = 0;  // before the check box and the icon
    int iconGap = 0; // after the icon
    uint8_t bar = 0; // the filled part of a bar behind the text
};

// A row has at least one cell.
struct sListRow {
    const sListCellText& FirstCell() const { return cells.First()->value; }

    _ordtree<int, sListCellText> cells; // by column id
    int id = kNoRow;
    int position = 0; // in the display order
    bool selected = false;
    bool checked = false;
    // As of the last layout; a row without a cell in a shown column has no top.
    std::optional<int> top;
    int height = 0;
};

// Where the last layout put a row, which may have been deleted since.
struct sListRowPos {
    int top = 0;
    int height = 0; // with the row spacing
    int rowId = kNoRow;
};

struct sListColumn {
    _owned<cListViewSortProvider> sortProvider;
    bool ascending = true;        // of the next sort
    bool initialAscending = true; // what a header click starts with
    bool hidden = false;
    eTextAlign alignment = eTextAlign::Left;
    cFontObject* font = nullptr;
    sColour textColour = kNoColour;
};

struct sListCellColours {
    sColour text = kBlack;
    sColour background = kWhite;
    sColour line = kWhite; // a frame is drawn where it differs from the background

    bool operator==(const sListCellColours&) const = default;
};

struct sListPictureMaps {
    const cPictureMap* normal = nullptr;
    const cPictureMap* alternative = nullptr;
    const cPictureMap* selected = nullptr;

    bool operator==(const sListPictureMaps&) const = default;
};

struct sListLook {
    static constexpr int kCheckBoxWidth = 14;

    sColour text = kBlack;
    sColour fill = kWhite;
    sColour frame = kBlack;
    // Shows the focus whether or not a row is chosen.
    sColour focusFrame = kBlack;
    sListCellColours focusedSelection;
    sListCellColours unfocusedSelection;
    sColour focusedFullRow = kWhite;
    sColour unfocusedFullRow = kWhite;
    sColour barFill = 0xF0F0F0;
    sColour barFrame = 0xC0C0C0;

    sListPictureMaps icons;
    // Null is the theme's.
    const cPicture* checkedPicture = nullptr;
    const cPicture* uncheckedPicture = nullptr;

    int rowSpacing = 0;
    int checkBoxMargin = 0;
    int textIndent = 0;
    bool checkBoxes = false;
    bool fullRowSelect = false;
};
