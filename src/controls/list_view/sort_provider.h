// What orders the cells of a list view's column. Cells with equal keys stay in the order in which they were added.
#pragma once

#include "controls/list_view/list_records.h"

#include <vector>

class cListViewSortProvider
{
public:
    struct sEntry {
        const sListCellText* cell = nullptr;
        uint64_t number = 0; // for providers whose key is one
    };

    virtual ~cListViewSortProvider() = default;

    // Forgets all cells, and tells whether it can sort.
    virtual bool Reset();
    // False for a cell without a key.
    virtual bool Add(const sListCellText& cell) = 0;
    // In ascending and in descending order, from null to null.
    const sEntry* Next(const sEntry* entry);
    const sEntry* Prev(const sEntry* entry);

protected:
    void Enter(const sEntry& entry);
    virtual bool Precedes(const sEntry& a, const sEntry& b) const = 0;

private:
    void Sort();

    std::vector<sEntry> m_entries;
    bool m_sorted = true;
};

// By the bytes of the text, so upper case comes first.
class cListViewNameSortProvider : public cListViewSortProvider
{
public:
    bool Add(const sListCellText& cell) override;

private:
    bool Precedes(const sEntry& a, const sEntry& b) const override;
};

// By a number that the owner's function makes of the cell's value. Without a function it cannot sort.
class cListViewU64PramSortProvider : public cListViewSortProvider
{
public:
    using KeyFunction = uint64_t (*)(const uint64_t& value);

    void SetKeyFunction(KeyFunction function) { m_keyOf = function; }

    bool Reset() override;
    bool Add(const sListCellText& cell) override;

private:
    bool Precedes(const sEntry& a, const sEntry& b) const override { return a.number < b.number; }

    KeyFunction m_keyOf = nullptr;
};
