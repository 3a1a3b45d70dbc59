/*
 * Joins a text field, a drop-down button and an item list into one control. The pointer, the keys
 * and the button lead to DropDown or SelectNeighbour, and both end in Select, which stores the id,
 * puts the item's text into the field and posts an action if asked to. Enter and Escape in the
 * field are posted on as the box's own actions.
 */
#include "controls/combo_box.h"

#include "toolkit/theme.h"
#include "xwin/canvas.h"

#include <climits>

namespace {

constexpr int kButtonWidth = 19;
constexpr sSize kMinSize{20, 19};
constexpr sSize kMaxSize{INT_MAX, 38};
constexpr int kLeastDropHeight = 32;
constexpr int kGreatestDropHeight = 3000;
// Relies on the function keys having consecutive codes.
constexpr int kKeyF4 = kKeyF1 + 3;

} // namespace

void cComboBoxChild::InitStyle()
{
    cChildElement::InitStyle();
    m_armed = false;
    m_maxDropHeight = kDefaultDropHeight;
    m_icons = nullptr;
    m_selectedId = kNoSelection;
    SetMinSize(kMinSize.width, kMinSize.height);
    SetMaxSize(kMaxSize.width, kMaxSize.height);

    // The field's width and the button's place both use -20, so a change to one needs the same
    // change to the other.
    AddChild(&m_edit, 0, 0, -kButtonWidth - 1, -1);
    m_edit.SetSelectableWhenReadOnly(false);
    m_edit.SetStateFrameColour(kEditDisabled, ThemeColour(kColourControlFrame));

    AddChild(&m_button, -kButtonWidth - 1, 0, kButtonWidth, -1);
    m_button.SetTabStop(false);
    m_button.SetTransparent(true);
    m_button.StatePictureSlot(kButtonNormal).Borrow(ThemeImage(kImageDropDown));
    m_button.SetFrameStyle(eButtonFrame::Bevel, false);
}

void cComboBoxChild::SetEditable(bool editable)
{
    m_edit.SetReadOnly(!editable);
    m_edit.SetSelectAllOnFocus(editable);
    m_edit.SetCursorShape(editable ? kCursorText : kCursorArrow);
}

// Adds the item or overwrites it; a negative id is refused. Changing the selected item also
// refreshes the field, but posts no action.
bool cComboBoxChild::SetItem(int id, const char* text, uint64_t data, int icon)
{
    sTextItem* const item = id >= 0 ? m_items.Get(id) : nullptr;
    if (!item)
        return false;
    item->text = text;
    item->data = data;
    item->pictureId = icon;
    if (id == m_selectedId)
        m_edit.SetText(item->text.text);
    return true;
}

void cComboBoxChild::DeleteAllItems()
{
    ClearSelection();
    m_items.Clear();
}

const char* cComboBoxChild::GetItemText(int id) const
{
    const sTextItem* const item = m_items.Find(id);
    return item ? item->text.text : nullptr;
}

uint64_t cComboBoxChild::GetItemData(int id) const
{
    const sTextItem* const item = m_items.Find(id);
    return item ? item->data : 0;
}

int cComboBoxChild::FindItemByData(uint64_t data) const
{
    for (const auto& [id, item] : m_items)
        if (item.data == data)
            return id;
    return kNoSelection;
}

bool cComboBoxChild::Select(int id, bool notify)
{
    if (id >= 0 && !HasItem(id))
        return false;
    // Every negative id is stored as -1. It has no item, so GetItemText gives null and the field
    // is emptied.
    m_selectedId = std::max(id, kNoSelection);
    m_edit.SetText(GetItemText(id));
    if (notify)
        PostCode(kActionSelected);
    return true;
}

bool cComboBoxChild::SelectSoleItem(bool notify)
{
    return m_items.Count() == 1 && Select(m_items.First()->key, notify);
}

// Steps in id order over any gaps: with ids 0, 2 and 5 and 2 selected, next selects 5. At either
// end nothing changes. If the selected item has been deleted in the meantime, the selection is
// cleared and the owner is notified.
void cComboBoxChild::SelectNeighbour(bool next)
{
    if (m_selectedId == kNoSelection)
        return;
    const auto* const current = m_items.FindNode(m_selectedId);
    if (!current)
        Select(kNoSelection, true);
    else if (const auto* const neighbour = next ? m_items.Next(current) : m_items.Previous(current))
        Select(neighbour->key, true);
}

// Heights from 32 to 3000 are accepted; others are refused, not clamped, and the old height stays.
bool cComboBoxChild::SetMaxDropHeight(int pixels)
{
    if (pixels < kLeastDropHeight || pixels > kGreatestDropHeight)
        return false;
    m_maxDropHeight = pixels;
    return true;
}

bool cComboBoxChild::DropDown()
{
    sSize size;
    if (!MeasurePopupItems(this, m_items, m_icons, size))
        return false;
    const sPoint corner = GetScreenOrigin();
    // The list opens right below the box at the box's width. Items measuring 240 high under a
    // limit of 100 get a height of 100.
    const sRect place{corner.x, corner.y + GetHeight(), GetWidth(), std::min(size.height, m_maxDropHeight)};

    const cElementRef self(this);
    // The owner goes on handling actions while the list is open, and may change the items.
    const int id = TrackPopup(this, CopyTextItems(m_items), place, {.pictures = m_icons, .currentId = m_selectedId});
    // The box may be gone once the popup returns, so self is tested before any member is used. A
    // negative id must not reach Select, which would clear the selection and return true. Select
    // also checks that the chosen item still exists in the live list.
    return self && id >= 0 && Select(id, true);
}

// The box itself neither shows the focus nor takes text.
void cComboBoxChild::OnFocusGained(bool /*ctrl*/, bool /*shift*/)
{
    SetFocusTo(&m_edit);
}

void cComboBoxChild::PointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift)
{
    if (!m_edit.IsReadOnly() || button != kLeftButton || !IsEnabled())
        cChildElement::PointerButton(x, y, button, pressed, ctrl, shift);
    else if (std::exchange(m_armed, pressed) && !pressed && ContainsPoint(x, y))
        DropDown();
}

bool cComboBoxChild::KeyDown(int key, bool shift, bool ctrl, bool alt)
{
    // F4 or Alt+Down opens the list, and plain Up and Down step through the items. Alt+F4 and
    // combinations with Shift or Ctrl go to the base class. A key taken here counts as handled
    // even if the selection stays the same.
    const bool ours = IsEnabled() && !shift && !ctrl;
    if (ours && key == (alt ? kKeyDown : kKeyF4))
        DropDown();
    else if (ours && !alt && (key == kKeyDown || key == kKeyUp))
        SelectNeighbour(key == kKeyDown);
    else
        return cChildElement::KeyDown(key, shift, ctrl, alt);
    return true;
}

// Behind the button the field's frame goes on, without its left line.
bool cComboBoxChild::OnPaintBackground(cCanvas& canvas, const sRect& area)
{
    // The frame's top and bottom lines only fit an area that spans the full height of the box.
    if (area.y != 0 || area.height != GetHeight())
        return false;
    // For an area 19 wide the rectangle covers -1 to 18, which puts its left line just outside.
    canvas.FillRect({-1, 0, area.width + 1, area.height}, m_edit.GetStateFillColour(kEditNormal),
                    m_edit.GetStateFrameColour(kEditNormal));
    return true;
}

bool cComboBoxChild::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender == &m_button && action->code == kActionPlain)
        DropDown();
    else if (sender == &m_edit && (action->code == kActionSelected || action->code == kActionEscape))
        PostCode(action->code);
    else
        return cChildElement::OnAction(sender, action);
    return true;
}
