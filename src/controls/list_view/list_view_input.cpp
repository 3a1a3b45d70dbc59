// How the list view answers keys, typed characters and the pointer.
#include "controls/list_view/list_view.h"

#include "base/text/date_time.h"

bool cListViewChild::KeyDown(int key, bool shift, bool ctrl, bool alt)
{
    return HandleKey(key, shift, ctrl) || cScrollableElement::KeyDown(key, shift, ctrl, alt);
}

bool cListViewChild::HandleKey(int key, bool shift, bool ctrl)
{
    const auto lock = Lock();
    switch (key) {
    case kKeyUp:
    case kKeyDown:
        MoveTo(RowOneStepAway(key == kKeyDown), ctrl, shift);
        break;
    case kKeyPageUp:
    case kKeyPageDown:
        MoveTo(RowOnePageAway(key == kKeyPageDown), false, shift);
        break;
    case kKeyHome:
    case kKeyEnd:
        MoveTo(EndRow(key == kKeyEnd), false, shift);
        break;
    case 'A':
        if (ctrl)
            SelectAll();
        break;
    case kKeyEscape:
        DropSelection(ctrl, shift);
        break;
    case kKeySpace:
        if (m_look.checkBoxes && m_current)
            ToggleCheck(*m_current);
        break;
    case kKeyEnter:
        if (m_current)
            PostAction(std::make_unique<cListViewItemAction>(kActionRowActivated, m_current->id));
        break;
    case kKeyF5:
        PostCode(kActionRefreshKey);
        break;
    case kKeyBackspace:
        PostCode(kActionBackspaceKey);
        break;
    case kKeyDelete:
        PostCode(kActionDeleteKey);
        break;
    default:
        return false;
    }
    return true;
}

void cListViewChild::MoveTo(sListRow* row, bool ctrl, bool shift)
{
    if (row)
        SelectRowRecord(*row, m_current, ctrl, shift, true);
}

sListRow* cListViewChild::RowOneStepAway(bool forward) const
{
    if (!m_current)
        return EndRow(false);
    sListRow* const neighbour = Neighbour(*m_current, forward);
    return neighbour ? neighbour : m_current;
}

sListRow* cListViewChild::RowOnePageAway(bool forward) const
{
    int room = GetClientRect().height;
    for (sListRow* row = m_current ? Neighbour(*m_current, forward) : nullptr; row; row = Neighbour(*row, forward)) {
        room -= row->FirstCell().height;
        if (room <= 0)
            return row;
    }
    return EndRow(forward);
}

bool cListViewChild::CharInput(unsigned short character, bool shift, bool ctrl, bool alt)
{
    SearchByTyping(character);
    return cScrollableElement::CharInput(character, shift, ctrl, alt);
}

void cListViewChild::SearchByTyping(unsigned short character)
{
    const auto lock = Lock();
    const bool isNewSearch = m_typeAhead.Add(character, ElapsedMs());
    // A longer prefix may still fit the current row.
    sListRow* row = !m_current ? EndRow(false) : isNewSearch ? Neighbour(*m_current, true) : m_current;
    while (row && !m_typeAhead.Matches(row->FirstCell().text.Text()))
        row = Neighbour(*row, true);
    MoveTo(row, false, false);
}

// Both edges count.
bool cListViewChild::IsInClientArea(int x, int y) const
{
    const sRect client = GetClientRect();
    return x >= client.x && x <= client.x + client.width && y >= client.y && y <= client.y + client.height;
}

sListRow* cListViewChild::RowUnder(int y)
{
    const int contentY = y - GetClientOrigin().y;
    const sListRowPos* const entry = LayoutEntryAt(contentY);
    return entry && contentY <= entry->top + entry->height ? m_rows.Find(entry->rowId) : nullptr;
}

sListCellText* cListViewChild::CellInFirstColumn(sListRow& row) const
{
    return m_columns.IsEmpty() ? nullptr : row.cells.Find(m_columns.First()->key);
}

bool cListViewChild::IsOnCheckBox(const sListRow& row, int x) const
{
    const auto shown = std::ranges::find_if(m_columns, [](const auto& column) { return !column.value.hidden; });
    const sListCellText* const cell = shown == m_columns.end() ? nullptr : row.cells.Find(shown->key);
    if (!m_look.checkBoxes || !cell)
        return false;
    const int inBox = x - GetClientOrigin().x - cell->indent - m_look.checkBoxMargin / 2;
    return inBox >= 0 && inBox < sListLook::kCheckBoxWidth;
}

void cListViewChild::PointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift)
{
    cScrollableElement::PointerButton(x, y, button, pressed, ctrl, shift);
    if (!pressed || (button != kLeftButton && button != kRightButton) || !IsInClientArea(x, y))
        return;

    const auto lock = Lock();
    sListRow* const row = RowUnder(y);
    if (!row) {
        if (button == kLeftButton)
            DropSelection(ctrl, shift);
    } else if (sListCellText* const cell = CellInFirstColumn(*row)) {
        if (button == kLeftButton && IsOnCheckBox(*row, x))
            ToggleCheck(*row);
        else
            OnRowClick(*row, *cell, ctrl, shift, button);
    }
}

void cListViewChild::OnRowClick(sListRow& row, sListCellText& /*cell*/, bool ctrl, bool shift, int button)
{
    if (!row.selected) {
        MoveTo(&row, ctrl, shift);
    } else if (button == kLeftButton && ctrl) {
        row.selected = false;
        if (m_current == &row)
            m_current = nullptr;
        PostChange(kNoRow, kNoRow, true, shift);
        Invalidate();
    } else if (button == kLeftButton && !shift) {
        if (ClearSelectionExcept(&row))
            PostChange(kNoRow, kNoRow, false, false);
        m_current = &row;
    }
}

void cListViewChild::OnDoubleClick(int x, int y)
{
    if (!IsInClientArea(x, y))
        return;
    const auto lock = Lock();
    sListRow* const row = RowUnder(y);
    if (!row)
        DropSelection(false, false);
    else if (CellInFirstColumn(*row) && !IsOnCheckBox(*row, x))
        PostAction(std::make_unique<cListViewItemAction>(kActionRowActivated, row->id));
}
