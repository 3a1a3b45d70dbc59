#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// Intrusive lists of polymorphic heap objects. A list owns its items and has no lock, and an item's destructor must
// not change the list.

// Walks anything linked through `next`, giving pointers.
template <typename Item>
struct _linkiterator {
    using value_type = Item*;
    using difference_type = std::ptrdiff_t;

    Item* operator*() const { return item; }
    _linkiterator& operator++()
    {
        item = static_cast<Item*>(item->next);
        return *this;
    }
    _linkiterator operator++(int) { return {std::exchange(item, static_cast<Item*>(item->next))}; }
    bool operator==(const _linkiterator&) const = default;

    Item* item = nullptr;
};

template <typename Item>
struct _linkrange {
    _linkiterator<Item> begin() const { return {first}; }
    _linkiterator<Item> end() const { return {}; }

    Item* first;
};

class cListItem
{
public:
    virtual ~cListItem() = default;
    // The predicate of `FindIf`.
    virtual bool Matches(const void* /*argument*/) const { return false; }

    cListItem* next = nullptr;
};

// The singly linked list.
class cItemList
{
public:
    cListItem* first = nullptr;
    cListItem* last = nullptr;

    constexpr cItemList() = default;
    cItemList(cItemList&& other) noexcept { other.MoveTo(*this); }
    cItemList& operator=(cItemList&& other) noexcept
    {
        other.MoveTo(*this);
        return *this;
    }
    ~cItemList() { Clear(); }

    // Forgets the items without deleting them.
    void Init() { first = last = nullptr; }
    void Clear();
    // Replaces the destination's items by this list's.
    void MoveTo(cItemList& destination);
    static void DeleteChain(cListItem* item);

    bool IsEmpty() const { return !first; }
    cListItem* First() const { return first; }
    cListItem* FindIf(const void* argument) const;
    // `for (cDerived* item : list.Items<cDerived>())`
    template <typename Item = cListItem>
    _linkrange<Item> Items() const
    {
        return {static_cast<Item*>(first)};
    }

    // A null item is ignored. A null position means the front.
    bool InsertAfter(cListItem* item, cListItem* position);
    template <typename Item>
    Item* Append(Item* item)
    {
        InsertAfter(item, last);
        return item;
    }
    template <typename Item>
    Item* PushFront(Item* item)
    {
        InsertAfter(item, nullptr);
        return item;
    }

    // These leave an item that is not in the list alone. The first two hand the item over to the caller.
    cListItem* PopFront();
    bool Unlink(cListItem* item);
    void Remove(cListItem* item);
    void MoveUp(cListItem* item);
    void MoveDown(cListItem* item);

private:
    cListItem* Before(const cListItem* item) const;
};

class cDListItem
{
public:
    virtual ~cDListItem() = default;
    // The predicate of `FindIf`.
    virtual bool Matches(const void* /*argument*/) const { return false; }

    cDListItem* next = nullptr;
    cDListItem* previous = nullptr;
};

// The doubly linked, counted list; its operations mean the same as those of `cItemList`.
class cDItemList
{
public:
    cDListItem* first = nullptr;
    cDListItem* last = nullptr;
    uint32_t count = 0;

    constexpr cDItemList() = default;
    cDItemList(const cDItemList&) = delete;
    cDItemList& operator=(const cDItemList&) = delete;
    ~cDItemList() { Clear(); }

    void Init();
    void Clear();
    static void DeleteChain(cDListItem* item);

    cDListItem* First() const { return first; }
    cDListItem* Last() const { return last; }
    uint32_t Count() const { return count; }
    static cDListItem* Next(const cDListItem* item) { return item ? item->next : nullptr; }
    static cDListItem* Previous(const cDListItem* item) { return item ? item->previous : nullptr; }
    cDListItem* FindIf(const void* argument) const;

    bool InsertAfter(cDListItem* item, cDListItem* position);
    cDListItem* Append(cDListItem* item) { return InsertAfter(item, last) ? item : nullptr; }
    bool Unlink(cDListItem* item);
    void Remove(cDListItem* item);
};
