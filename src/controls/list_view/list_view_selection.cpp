// The list view's current row, its selected rows and its check boxes.
#include "controls/list_view/list_view.h"

void cListViewChild::PostChange(int row, int previous, bool ctrl, bool shift)
{
    PostAction(std::make_unique<cListViewItemChangeAction>(row, previous, ctrl, shift));
}

void cListViewChild::MakeCurrent(sListRow* row, bool ctrl, bool shift)
{
    if (row != m_current)
        PostChange(IdOf(row), IdOf(std::exchange(m_current, row)), ctrl, shift);
}

void cListViewChild::SelectRowRecord(sListRow& row, const sListRow* anchor, bool ctrl, bool shift, bool select)
{
    MakeCurrent(&row, ctrl, shift);
    if (!m_multiSelect || (!ctrl && !shift))
        ClearSelectionExcept(&row);
    else if (shift && anchor && anchor != &row)
        SelectRange(*anchor, row);
    if (select)
        row.selected = true;
    ScrollTo(row);
    Invalidate();
}

void cListViewChild::SelectRange(const sListRow& from, const sListRow& to)
{
    const auto [first, last] = std::minmax(from.position, to.position);
    for (const cOrderNode* node = m_order.FindNode(first); node && node->key <= last; node = m_order.Next(node))
        node->value->selected = true;
}

bool cListViewChild::ClearSelectionExcept(const sListRow* kept)
{
    if (m_current != kept)
        m_current = nullptr;
    bool changed = false;
    for (auto& [id, row] : m_rows)
        if (&row != kept && std::exchange(row.selected, false))
            changed = true;
    Invalidate();
    return changed;
}

// The user's way to have nothing selected.
void cListViewChild::DropSelection(bool ctrl, bool shift)
{
    if (!m_current)
        return;
    MakeCurrent(nullptr, ctrl, shift);
    ClearSelectionExcept(nullptr);
}

void cListViewChild::SetMultiSelect(bool multiSelect)
{
    if (ChangeSetting(m_multiSelect, multiSelect))
        ClearSelection();
}

bool cListViewChild::SelectRow(int row)
{
    const auto lock = Lock();
    sListRow* const record = m_rows.Find(row);
    if (record)
        SelectRowRecord(*record, nullptr, false, false, true);
    return record != nullptr;
}

bool cListViewChild::SelectRowAt(int position)
{
    const auto lock = Lock();
    return SelectRow(IdOf(RowAt(position)));
}

bool cListViewChild::SelectRowByValue(int column, uint64_t value)
{
    const auto lock = Lock();
    return SelectRow(FindRowByValue(column, value));
}

bool cListViewChild::SelectAll()
{
    const auto lock = Lock();
    if (!m_multiSelect || m_order.IsEmpty())
        return false;
    SelectRowRecord(*EndRow(false), EndRow(true), false, true, true);
    return true;
}

bool cListViewChild::ClearSelection()
{
    const auto lock = Lock();
    ClearSelectionExcept(nullptr);
    return true;
}

bool cListViewChild::SetRowSelected(int row, bool selected)
{
    const auto lock = Lock();
    sListRow* const record = m_rows.Find(row);
    if (!record || !ChangeSetting(record->selected, selected))
        return record != nullptr;
    MakeCurrent(selected ? record : NearestSelectedRow(row), false, false);
    if (selected && !m_multiSelect)
        ClearSelectionExcept(record);
    RedrawIf(!m_updating);
    return true;
}

// By id: the first one after the row, else the last one before it.
sListRow* cListViewChild::NearestSelectedRow(int row) const
{
    if (auto* const after = m_rows.FindNode(GetNextSelectedRow(row)))
        return &after->value;
    for (auto* node = m_rows.Floor(row - 1); node; node = m_rows.Previous(node))
        if (node->value.selected)
            return &node->value;
    return nullptr;
}

int cListViewChild::GetSelectedRow() const
{
    const auto lock = Lock();
    return IdOf(m_current);
}

int cListViewChild::GetNextSelectedRow(int row) const
{
    const auto lock = Lock();
    for (const auto* node = m_rows.FirstAfter(row); node; node = m_rows.Next(node))
        if (node->value.selected)
            return node->key;
    return kNoRow;
}

int cListViewChild::GetNextSelectedPosition(int position, int& row) const
{
    const auto lock = Lock();
    for (const cOrderNode* node = m_order.FirstAfter(position); node; node = m_order.Next(node))
        if (node->value->selected) {
            row = node->value->id;
            return node->key;
        }
    return -1;
}

bool cListViewChild::IsRowChecked(int row) const
{
    const auto lock = Lock();
    const sListRow* const record = m_rows.Find(row);
    return record && record->checked;
}

bool cListViewChild::SetRowChecked(int row, bool checked, bool notify)
{
    const auto lock = Lock();
    sListRow* const record = m_rows.Find(row);
    if (!record || !ChangeSetting(record->checked, checked))
        return record != nullptr;
    if (notify)
        PostAction(std::make_unique<cListViewItemChecked>(row));
    RedrawIf(!m_updating);
    return true;
}

void cListViewChild::ToggleCheck(sListRow& row)
{
    SetRowChecked(row.id, !row.checked, true);
    RedrawIf(m_updating);
}

bool cListViewChild::IsAnyRowChecked() const
{
    const auto lock = Lock();
    return std::ranges::any_of(m_rows, [](const auto& entry) { return entry.value.checked; });
}
