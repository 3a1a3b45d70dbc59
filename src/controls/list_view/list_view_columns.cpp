// The list view's columns, their header, and sorting by one.
#include "controls/list_view/list_view.h"

bool cListViewChild::AddColumn(int column, const char* title, int width, eTextAlign align)
{
    if (!m_header.SetColumn(column, title, width, align))
        return false;
    m_columns[column].alignment = align;
    RequestRelayout();
    return true;
}

bool cListViewChild::RemoveColumn(int column)
{
    if (!m_header.RemoveColumn(column))
        return false;
    m_columns.Erase(column);
    m_header.Relayout();
    RequestRelayout();
    return true;
}

bool cListViewChild::SetColumnHidden(int column, bool hidden)
{
    sListColumn* const record = m_columns.Find(column);
    if (record && ChangeSetting(record->hidden, hidden)) {
        RequestRelayout();
        m_header.SetColumnHidden(column, hidden);
    }
    return record != nullptr;
}

bool cListViewChild::SetColumnFont(int column, cFontObject* font)
{
    sListColumn* const record = m_columns.Find(column);
    if (record && ChangeSetting(record->font, font))
        RequestRelayout();
    return record != nullptr;
}

bool cListViewChild::SetColumnTextColour(int column, sColour colour, bool redraw)
{
    sListColumn* const record = m_columns.Find(column);
    RedrawIf(record && ChangeSetting(record->textColour, colour) && redraw);
    return record != nullptr;
}

bool cListViewChild::SetColumnSortProvider(int column, std::unique_ptr<cListViewSortProvider> provider)
{
    sListColumn* const record = m_columns.Find(column);
    if (!record)
        return false;
    record->sortProvider = std::move(provider);
    if (column == m_sortColumn)
        RequestRelayout();
    return true;
}

bool cListViewChild::SetColumnSortAscending(int column, bool ascending)
{
    sListColumn* const record = m_columns.Find(column);
    if (record && ChangeSetting(record->ascending, ascending) && column == m_sortColumn)
        RequestRelayout();
    return record != nullptr;
}

bool cListViewChild::GetColumnSortAscending(int column, bool& ascending) const
{
    const sListColumn* const record = m_columns.Find(column);
    if (record)
        ascending = record->ascending;
    return record != nullptr;
}

bool cListViewChild::SetColumnInitialSortAscending(int column, bool ascending)
{
    sListColumn* const record = m_columns.Find(column);
    if (record)
        record->initialAscending = ascending;
    return record != nullptr;
}

bool cListViewChild::SortByColumn(int column)
{
    const sListColumn* const record = m_columns.Find(column);
    if (!record || !record->sortProvider || !record->sortProvider->Reset())
        return false;
    const auto lock = Lock();
    SetDisplayOrder(SortedRows(column, *record->sortProvider, record->ascending));
    record->sortProvider->Reset();
    m_sortColumn = column;
    RequestRelayout();
    return true;
}

std::vector<sListRow*> cListViewChild::SortedRows(int column, cListViewSortProvider& provider, bool ascending)
{
    std::vector<sListRow*> keyless;
    for (const auto& [position, row] : m_order)
        if (const sListCellText* const cell = row->cells.Find(column); !cell || !provider.Add(*cell))
            keyless.push_back(row);

    const auto step = ascending ? &cListViewSortProvider::Next : &cListViewSortProvider::Prev;
    std::vector<sListRow*> rows;
    for (auto* entry = (provider.*step)(nullptr); entry; entry = (provider.*step)(entry))
        rows.push_back(m_rows.Find(entry->cell->rowId));
    rows.insert(ascending ? rows.begin() : rows.end(), keyless.begin(), keyless.end());
    return rows;
}

bool cListViewChild::ShowHeader(bool show)
{
    if (show)
        m_header.Show(true);
    else
        m_header.Hide(true);
    RequestRelayout();
    return true;
}

void cListViewChild::SetHeaderHeight(int height)
{
    if (height < 2)
        m_header.Hide(true);
    else
        m_header.SetRect(1, 1, GetWidth() - 2, height);
}

bool cListViewChild::OnHeaderAction(const cChildAction& action)
{
    switch (action.code) {
    case cHeaderChild::kActionResizeRequest:
        // The header may have changed again since it posted the length.
        SetContentWidth(m_header.GetWidth());
        m_header.SetViewWidth(GetClientRect().width);
        return true;
    case cHeaderChild::kActionPanesChanged:
        RequestRelayout();
        return false;
    case cHeaderChild::kActionColumnClicked:
        OnColumnClick(static_cast<const cHeaderChild::cColumnClickAction&>(action).column);
        return true;
    default:
        return false;
    }
}

void cListViewChild::OnColumnClick(int column)
{
    sListColumn* const record = m_columns.Find(column);
    if (!record || !record->sortProvider)
        return;
    record->ascending = column == m_sortColumn ? !record->ascending : record->initialAscending;
    SortByColumn(column);
    PostAction(std::make_unique<cListViewItemAction>(kActionSorted, column));
}
