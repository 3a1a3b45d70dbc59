#include "controls/list_view/sort_provider.h"

#include <cstring>

bool cListViewSortProvider::Reset()
{
    m_entries = std::vector<sEntry>();
    return true;
}

void cListViewSortProvider::Enter(const sEntry& entry)
{
    m_entries.push_back(entry);
    m_sorted = false;
}

void cListViewSortProvider::Sort()
{
    if (!std::exchange(m_sorted, true))
        std::ranges::stable_sort(m_entries, [this](const sEntry& a, const sEntry& b) { return Precedes(a, b); });
}

const cListViewSortProvider::sEntry* cListViewSortProvider::Next(const sEntry* entry)
{
    Sort();
    if (m_entries.empty() || entry == &m_entries.back())
        return nullptr;
    return entry ? entry + 1 : &m_entries.front();
}

const cListViewSortProvider::sEntry* cListViewSortProvider::Prev(const sEntry* entry)
{
    Sort();
    if (m_entries.empty() || entry == &m_entries.front())
        return nullptr;
    return entry ? entry - 1 : &m_entries.back();
}

bool cListViewNameSortProvider::Add(const sListCellText& cell)
{
    if (cell.text.IsEmpty())
        return false;
    Enter({&cell});
    return true;
}

bool cListViewNameSortProvider::Precedes(const sEntry& a, const sEntry& b) const
{
    return std::strcmp(a.cell->text.Text(), b.cell->text.Text()) < 0;
}

bool cListViewU64PramSortProvider::Reset()
{
    return cListViewSortProvider::Reset() && m_keyOf;
}

bool cListViewU64PramSortProvider::Add(const sListCellText& cell)
{
    if (!m_keyOf)
        return false;
    Enter({&cell, m_keyOf(cell.value)});
    return true;
}
