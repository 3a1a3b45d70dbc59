// The list view's rows and cells, and their display order.
#include "controls/list_view/list_view.h"

#include <climits>

namespace {

uint8_t BarOf(double percent)
{
    constexpr double kBarPerPercent = 2.55;
    if (percent >= 100)
        return sListCellText::kFullBar;
    return percent > 0 ? static_cast<uint8_t>(percent * kBarPerPercent + 0.5) : 0;
}

int RowIdOf(const _ordtree<int, sListRow>::Node* node)
{
    return node ? node->key : kNoRow;
}

} // namespace

// A new row goes to the end, also in a sorted list.
sListRow* cListViewChild::FindOrAddRow(int id)
{
    sListRow* const row = m_rows.Get(id);
    if (!row || !row->cells.IsEmpty())
        return row;
    row->id = id;
    row->position = GetNextDisplayPosition();
    if (m_order.Emplace(row->position, row))
        return row;
    m_rows.Erase(id);
    return nullptr;
}

bool cListViewChild::SetCellText(int row, int column, const char* text, int icon, uint64_t value)
{
    const auto lock = Lock();
    sListRow* const record = row < 0 ? nullptr : FindOrAddRow(row);
    if (!record)
        return false;
    sListCellText& cell = record->cells[column];
    const bool isNew = ChangeSetting(cell.rowId, row);
    if (value != 0)
        cell.value = value;
    if (text)
        cell.text = text;
    if (ChangeSetting(cell.icon, icon) || text || isNew)
        CellChanged(cell);
    return true;
}

int cListViewChild::AddRow(int column, const char* text, int icon, uint64_t value)
{
    const auto lock = Lock();
    const int last = GetLastRowId();
    return last != INT_MAX && SetCellText(last + 1, column, text, icon, value) ? last + 1 : kNoRow;
}

void cListViewChild::CellChanged(sListCellText& cell)
{
    cell.height = 0;
    RequestRelayout();
}

const sListCellText* cListViewChild::FindCell(int row, int column) const
{
    const sListRow* const record = m_rows.Find(row);
    return record ? record->cells.Find(column) : nullptr;
}

bool cListViewChild::SetCellIcon(int row, int column, int icon)
{
    const auto lock = Lock();
    return FindCell(row, column) && SetCellText(row, column, nullptr, icon);
}

template <typename Field>
bool cListViewChild::SetCellField(int row, int column, Field sListCellText::*field, Field value)
{
    const auto lock = Lock();
    if (!FindCell(row, column))
        return false;
    m_rows[row].cells[column].*field = value;
    return true;
}

bool cListViewChild::SetCellValue(int row, int column, uint64_t value)
{
    return SetCellField(row, column, &sListCellText::value, value);
}

bool cListViewChild::SetCellTextColour(int row, int column, sColour colour)
{
    return SetCellField(row, column, &sListCellText::textColour, colour);
}

bool cListViewChild::SetCellBar(int row, int column, double percent)
{
    return SetCellField(row, column, &sListCellText::bar, BarOf(percent));
}

bool cListViewChild::SetCellIndent(int row, int column, int units)
{
    return SetCellField(row, column, &sListCellText::indent, units);
}

bool cListViewChild::SetCellIconGap(int row, int column, int units)
{
    return SetCellField(row, column, &sListCellText::iconGap, units);
}

bool cListViewChild::GetCellText(int row, int column, _guardchar<char>& text, int* icon) const
{
    const auto lock = Lock();
    const sListCellText* const cell = FindCell(row, column);
    if (!cell)
        return false;
    text = cell->text;
    if (icon)
        *icon = cell->icon;
    return true;
}

const char* cListViewChild::GetCellTextPtr(int row, int column) const
{
    const auto lock = Lock();
    const sListCellText* const cell = FindCell(row, column);
    return cell ? cell->text.text : nullptr;
}

int cListViewChild::GetCellIcon(int row, int column) const
{
    const auto lock = Lock();
    const sListCellText* const cell = FindCell(row, column);
    return cell ? cell->icon : kNoIcon;
}

uint64_t cListViewChild::GetCellValue(int row, int column) const
{
    const auto lock = Lock();
    const sListCellText* const cell = FindCell(row, column);
    return cell ? cell->value : 0;
}

const char* cListViewChild::GetCellTextAt(int position, int column) const
{
    const auto lock = Lock();
    return GetCellTextPtr(IdOf(RowAt(position)), column);
}

uint64_t cListViewChild::GetCellValueAt(int position, int column) const
{
    const auto lock = Lock();
    return GetCellValue(IdOf(RowAt(position)), column);
}

bool cListViewChild::DeleteRow(int row)
{
    const auto lock = Lock();
    const sListRow* const record = m_rows.Find(row);
    if (!record)
        return false;
    if (record == m_current)
        m_current = nullptr;
    m_order.Erase(record->position);
    m_rows.Erase(row);
    RequestRelayout();
    return true;
}

bool cListViewChild::DeleteAllRows()
{
    const auto lock = Lock();
    m_current = nullptr;
    m_layout.clear();
    m_order.Clear();
    m_rows.Clear();
    RequestRelayout();
    return true;
}

void cListViewChild::ResetDisplayOrder()
{
    const auto lock = Lock();
    std::vector<sListRow*> rows;
    for (auto& [id, row] : m_rows)
        rows.push_back(&row);
    SetDisplayOrder(rows);
}

void cListViewChild::SetDisplayOrder(std::span<sListRow* const> rows)
{
    m_order.Clear();
    int position = 0;
    for (sListRow* const row : rows) {
        row->position = position++;
        m_order[row->position] = row;
    }
}

int cListViewChild::GetFirstRowId() const
{
    const auto lock = Lock();
    return RowIdOf(m_rows.First());
}

int cListViewChild::GetLastRowId() const
{
    const auto lock = Lock();
    return RowIdOf(m_rows.Last());
}

int cListViewChild::GetNextRowId(int row) const
{
    const auto lock = Lock();
    return RowIdOf(m_rows.Next(m_rows.FindNode(row)));
}

sListRow* cListViewChild::Neighbour(const sListRow& row, bool forward) const
{
    return RowOf(forward ? m_order.FirstAfter(row.position) : m_order.Floor(row.position - 1));
}

int cListViewChild::GetFirstDisplayedRow() const
{
    const auto lock = Lock();
    return IdOf(EndRow(false));
}

int cListViewChild::GetLastDisplayedRow() const
{
    const auto lock = Lock();
    return IdOf(EndRow(true));
}

int cListViewChild::GetNextDisplayedRow(int row) const
{
    const auto lock = Lock();
    const sListRow* const record = m_rows.Find(row);
    return record ? IdOf(Neighbour(*record, true)) : kNoRow;
}

int cListViewChild::GetPrevDisplayedRow(int row) const
{
    const auto lock = Lock();
    const sListRow* const record = m_rows.Find(row);
    return record ? IdOf(Neighbour(*record, false)) : kNoRow;
}

int cListViewChild::GetNextDisplayPosition() const
{
    const auto lock = Lock();
    return m_order.IsEmpty() ? 0 : m_order.Last()->key + 1;
}

int cListViewChild::FindRowByValue(int column, uint64_t value) const
{
    const auto lock = Lock();
    for (const auto& [id, row] : m_rows)
        if (const sListCellText* const cell = row.cells.Find(column); cell && cell->value == value)
            return id;
    return kNoRow;
}
