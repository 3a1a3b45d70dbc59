#pragma once

#include "controls/edit/edit.h"
#include "controls/popup/popup_menu.h"
#include "toolkit/widgets/button.h"

// A text field with a drop-down list of items, which have ids from 0. Attaching it resets the selection, the icon list
// and the drop height. For the GUI thread.
class cComboBoxChild : public cChildElement
{
public:
    // An item was selected, even the same one again, or Enter was pressed in the field.
    static constexpr int kActionSelected = cEditChild::kActionEnter;
    static constexpr int kActionEscape = cEditChild::kActionEscape;
    static constexpr int kNoSelection = -1;

    // Otherwise the field only shows the selected item.
    void SetEditable(bool editable);
    cEditChild& GetEdit() { return m_edit; }
    // Leaves the selection as it is.
    void SetText(const char* text, int length = -1) { m_edit.SetText(text, length); }
    void SetCueText(const char* text) { m_edit.SetCueText(text); }
    int GetMaxLength() const { return m_edit.GetMaxLength(); }
    // Empties the field.
    bool SetMaxLength(int count) { return m_edit.SetCapacity(count); }

    bool IsEmpty() const { return m_items.IsEmpty(); }
    bool SetItem(int id, const char* text, uint64_t data, int icon);
    // Leaves the selected id and the field as they are.
    void DeleteItem(int id) { m_items.Erase(id); }
    void DeleteAllItems();
    bool HasItem(int id) const { return m_items.Contains(id); }
    // Null and 0 for a missing item.
    const char* GetItemText(int id) const;
    uint64_t GetItemData(int id) const;
    // The lowest id with that data, or kNoSelection.
    int FindItemByData(uint64_t data) const;

    int GetSelection() const { return m_selectedId; }
    // A negative id clears the selection. False for a missing item.
    bool Select(int id, bool notify);
    void ClearSelection() { Select(kNoSelection, false); }
    // False unless there is exactly one item.
    bool SelectSoleItem(bool notify);

    // The list is borrowed.
    void SetIconList(const cPictureMap* icons) { m_icons = icons; }
    bool SetMaxDropHeight(int pixels);
    // True when an item was chosen.
    bool DropDown();

    void InitStyle() override;
    bool IsNavigationStop() const override { return true; }
    const char* GetCaption() override { return m_edit.GetCaption(); }
    void CopyCaption(char* buffer, int size) override { m_edit.CopyCaption(buffer, size); }
    void Focus() override { m_edit.Focus(); }
    void OnFocusGained(bool ctrl, bool shift) override;
    void PointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    bool KeyDown(int key, bool shift, bool ctrl, bool alt) override;
    bool OnPaintBackground(cCanvas& canvas, const sRect& area) override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

private:
    static constexpr int kDefaultDropHeight = 100;

    void SelectNeighbour(bool next);

    cEditChild m_edit;
    cButtonChild m_button;
    cTextItems m_items;
    const cPictureMap* m_icons = nullptr;
    int m_selectedId = kNoSelection;
    int m_maxDropHeight = kDefaultDropHeight;
    bool m_armed = false; // a list-only box was pressed
};
