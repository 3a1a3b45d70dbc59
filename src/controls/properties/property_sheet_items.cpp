// What the property sheet's owner can ask of a single row.
#include "controls/properties/property_sheet.h"

template <typename Change>
bool cPropSheetChild::ChangeRow(int section, int item, Change change)
{
    sPropItem* const row = FindRow(section, item);
    if (row)
        change(*row);
    return row != nullptr;
}

cComboBoxChild* cPropSheetChild::FindCombo(int section, int item)
{
    const sPropItem* const row = FindRow(section, item);
    return row ? row->Combo() : nullptr;
}

unsigned cPropSheetChild::GetItemKind(int section, int item)
{
    const sPropItem* const row = FindRow(section, item);
    return row ? row->kind : kPropKindText;
}

const char* cPropSheetChild::GetItemName(int section, int item)
{
    sPropItem* const row = FindRow(section, item);
    return row ? row->label.GetCaption() : nullptr;
}

bool cPropSheetChild::SetItemName(int section, int item, const char* name)
{
    return ChangeRow(section, item, [&](sPropItem& row) { row.label.SetText(name, eTextAlign::Left, true); });
}

const char* cPropSheetChild::GetItemDescription(int section, int item)
{
    const sPropItem* const row = FindRow(section, item);
    return row ? row->description.text : nullptr;
}

bool cPropSheetChild::SetItemValue(int section, int item, const char* value)
{
    return ChangeRow(section, item, [&](sPropItem& row) {
        if (row.Text())
            row.Text()->SetCaption(value, -1, true);
        else
            row.Edit()->SetText(value);
    });
}

const char* cPropSheetChild::GetItemValue(int section, int item)
{
    cChildElement* const control = GetItemControl(section, item);
    return control ? control->GetCaption() : nullptr;
}

bool cPropSheetChild::ClearItemValue(int section, int item)
{
    return ChangeRow(section, item, [](sPropItem& row) {
        (row.Edit() ? row.Edit() : row.control.get())->ClearCaption();
        row.control->Invalidate();
    });
}

bool cPropSheetChild::SetItemNumber(int section, int item, int64_t value, bool hexadecimal, char separator)
{
    return ChangeRow(section, item, [&](sPropItem& row) {
        if (row.Text())
            row.Text()->SetNumber(value, hexadecimal, separator);
        else
            row.Edit()->SetNumber(value, hexadecimal, separator);
    });
}

int64_t cPropSheetChild::GetItemNumber(int section, int item)
{
    if (cEditChild* const edit = GetItemEdit(section, item))
        return edit->GetNumber();
    return HasItem(section, item) ? 0 : -1;
}

bool cPropSheetChild::SetItemData(int section, int item, uint64_t data)
{
    return ChangeRow(section, item, [&](sPropItem& row) { row.data = data; });
}

uint64_t cPropSheetChild::GetItemData(int section, int item)
{
    const sPropItem* const row = FindRow(section, item);
    return row ? row->data : 0;
}

bool cPropSheetChild::AddItemChoice(int section, int item, int choice, uint64_t data, const char* text, bool select)
{
    cComboBoxChild* const combo = FindCombo(section, item);
    return combo && combo->SetItem(choice, text, data, -1) && (!select || combo->Select(choice, false));
}

bool cPropSheetChild::ClearItemChoices(int section, int item)
{
    cComboBoxChild* const combo = FindCombo(section, item);
    if (combo)
        combo->DeleteAllItems();
    return combo != nullptr;
}

bool cPropSheetChild::SelectItemChoice(int section, int item, int choice)
{
    cComboBoxChild* const combo = FindCombo(section, item);
    if (combo)
        combo->Select(choice, false);
    return combo != nullptr;
}

int cPropSheetChild::GetItemChoice(int section, int item)
{
    if (const cComboBoxChild* const combo = FindCombo(section, item))
        return combo->GetSelection();
    return HasItem(section, item) ? cComboBoxChild::kNoSelection : 0;
}

uint64_t cPropSheetChild::GetItemChoiceData(int section, int item)
{
    const cComboBoxChild* const combo = FindCombo(section, item);
    return combo ? combo->GetItemData(combo->GetSelection()) : 0;
}

bool cPropSheetChild::SetItemValueColour(int section, int item, sColour colour)
{
    return ChangeRow(section, item, [&](sPropItem& row) {
        if (cEditChild* const edit = row.Edit())
            edit->SetStateColours(kEditNormal, edit->GetStateFillColour(kEditNormal), colour);
        else
            row.Text()->SetTextColour(colour);
    });
}

bool cPropSheetChild::SetItemTextColour(int section, int item, sColour colour)
{
    return !FindCombo(section, item) && ChangeRow(section, item, [&](sPropItem& row) {
        if (row.Text()) {
            row.Text()->SetTextColour(colour);
            row.label.SetNormalTextColour(colour);
            return;
        }
        for (const int state : {kEditNormal, kEditFocused, kEditHovered})
            row.Edit()->SetStateColours(state, m_look.value, colour);
    });
}

bool cPropSheetChild::SetItemPicture(int section, int item, cPicture* picture)
{
    const sPropItem* const row = FindRow(section, item);
    if (!row || !row->Text() || !picture)
        return false;
    row->Text()->SetPicture(picture, true);
    return true;
}

bool cPropSheetChild::SetItemIcon(int section, int item, int icon)
{
    return m_icons && SetItemPicture(section, item, m_icons->GetPicture(icon));
}

bool cPropSheetChild::SetItemButtonHint(int section, int item, const char* hint)
{
    return ChangeRow(section, item, [&](sPropItem& row) { row.button.SetHint(hint); });
}

cChildElement* cPropSheetChild::GetItemControl(int section, int item)
{
    const sPropItem* const row = FindRow(section, item);
    return row ? row->control.get() : nullptr;
}

cEditChild* cPropSheetChild::GetItemEdit(int section, int item)
{
    const sPropItem* const row = FindRow(section, item);
    return row ? row->Edit() : nullptr;
}

cButtonChild* cPropSheetChild::GetItemButton(int section, int item)
{
    sPropItem* const row = FindRow(section, item);
    return row && row->HasButton() ? &row->button : nullptr;
}

bool cPropSheetChild::SelectItem(int section, int item, bool notify)
{
    return ChangeRow(section, item, [&](sPropItem& row) { row.label.Select(notify); });
}

bool cPropSheetChild::FocusItem(int section, int item)
{
    return ChangeRow(section, item, [](sPropItem& row) {
        if (row.Edit())
            row.Edit()->Focus();
    });
}
