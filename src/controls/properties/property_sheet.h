#pragma once

#include "controls/properties/property_row.h"
#include "toolkit/widgets/scrollable.h"

class cSplitterChild;

// The codes of a cPropSheetAction.
enum ePropAction {
    kPropActSelect = kActionFirstOwn, // the row's label
    kPropActButton,
    kPropActLink,
    kPropActActivate, // a double click, Enter or Space on the label
    kPropActChoice,
    kPropActEnter,
    kPropActEditLeft = 14,
};

// A stack of collapsible sections, each a table of named values. Sections and rows lie in the order of their ids, and
// are added once the sheet is attached. A missing one, or a row of the wrong kind, gives false, 0 or null. Texts are
// UTF-8. For the GUI thread.
class cPropSheetChild : public cScrollableElement
{
public:
    class cSectionChild;
    class cSectionHeaderChild;
    class cWTPanelChild;

    struct cPropSheetAction : cChildAction {
        cPropSheetAction(ePropAction what, int sectionId, int itemId)
            : cChildAction(what), section(sectionId), item(itemId)
        {}

        int section, item;
    };

    cPropSheetChild();
    ~cPropSheetChild() override;

    // ---- The sheet and its sections (property_sheet.cpp)

    // Layouts wait until EndUpdate. The calls do not nest.
    void BeginUpdate() { m_updating = true; }
    void EndUpdate();
    void Relayout();

    void SetShowHeaders(bool show);
    // These three apply to sections that are added later.
    void SetShowHints(bool show) { m_look.showHints = show; }
    void SetHeaderBackground(sColour colour) { m_look.header = colour; }
    void SetHeaderFrameColour(sColour colour) { m_look.headerFrame = colour; }
    // The name column's share, from 10 to 90, in the sections that exist.
    void SetSplitPercent(double percent);
    // It is borrowed.
    void SetIconList(const cPictureMap* icons) { m_icons = icons; }

    // Renames a section that exists.
    bool AddSection(int id, const char* title);
    bool RemoveSection(int id);
    bool RemoveAllSections();
    bool HasSection(int id) const;
    const char* GetSectionTitle(int id);
    // 0 is the theme's height.
    bool SetSectionHeaderHeight(int id, int height);
    cStaticElement* GetSectionTitleElement(int id);
    cSplitterChild* GetSectionSplitter(int id);

    bool AddItem(int section, int item, const char* name, const char* description, const char* value, unsigned kind);
    bool RemoveItem(int section, int item);

    void InitStyle() override;
    const char* GetStringSection() const override { return kStringSection; }
    bool WantsArrowKeys() const override { return true; }
    void PaintContent(cCanvas& canvas) override;
    bool KeyDown(int key, bool shift, bool ctrl, bool alt) override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

    // ---- Single rows (property_sheet_items.cpp)

    bool HasItem(int section, int item) { return FindRow(section, item) != nullptr; }
    unsigned GetItemKind(int section, int item);
    const char* GetItemName(int section, int item);
    bool SetItemName(int section, int item, const char* name);
    const char* GetItemDescription(int section, int item);
    bool SetItemValue(int section, int item, const char* value);
    const char* GetItemValue(int section, int item);
    bool ClearItemValue(int section, int item);
    bool SetItemNumber(int section, int item, int64_t value, bool hexadecimal, char separator);
    // 0 for a row without a field, and -1 for a missing one.
    int64_t GetItemNumber(int section, int item);
    bool SetItemData(int section, int item, uint64_t data);
    uint64_t GetItemData(int section, int item);

    bool AddItemChoice(int section, int item, int choice, uint64_t data, const char* text, bool select);
    bool ClearItemChoices(int section, int item);
    // True whether or not the row has that choice.
    bool SelectItemChoice(int section, int item, int choice);
    // -1 for a row without a choice, but 0 for a missing one.
    int GetItemChoice(int section, int item);
    uint64_t GetItemChoiceData(int section, int item);

    // Of the value at rest.
    bool SetItemValueColour(int section, int item, sColour colour);
    // Of a text and its label, or of a field in all its states.
    bool SetItemTextColour(int section, int item, sColour colour);
    bool SetItemPicture(int section, int item, cPicture* picture);
    bool SetItemIcon(int section, int item, int icon);
    bool SetItemButtonHint(int section, int item, const char* hint);

    cChildElement* GetItemControl(int section, int item);
    cEditChild* GetItemEdit(int section, int item);
    cButtonChild* GetItemButton(int section, int item);
    bool SelectItem(int section, int item, bool notify);
    bool FocusItem(int section, int item);

private:
    static constexpr const char* kStringSection = "wisp::propsheet";

    sPropItem* FindRow(int section, int item);
    cComboBoxChild* FindCombo(int section, int item);
    // False for a missing row.
    template <typename Change>
    bool ChangeRow(int section, int item, Change change);
    void RequestLayout();
    bool SelectNeighbour(bool next);

    sPropSheetLook m_look;
    const cPictureMap* m_icons = nullptr;
    bool m_showHeaders = true;
    bool m_updating = false;
    bool m_layoutPending = false;
    _ordtree<int, cSectionChild> m_sections;
};
