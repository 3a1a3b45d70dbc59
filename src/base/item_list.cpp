#include "base/item_list.h"

namespace {

template <typename Item>
void DeleteFrom(Item* item)
{
    while (item)
        delete std::exchange(item, item->next);
}

template <typename Item, typename Predicate>
Item* FindFrom(Item* item, Predicate accepts)
{
    while (item && !accepts(item))
        item = item->next;
    return item;
}

} // namespace

void cItemList::Clear()
{
    cListItem* const chain = first;
    Init();
    DeleteChain(chain);
}

void cItemList::MoveTo(cItemList& destination)
{
    if (&destination == this)
        return;
    destination.Clear();
    destination.first = first;
    destination.last = last;
    Init();
}

void cItemList::DeleteChain(cListItem* item)
{
    DeleteFrom(item);
}

cListItem* cItemList::FindIf(const void* argument) const
{
    return FindFrom(first, [&](const cListItem* item) { return item->Matches(argument); });
}

// Null for the first item and for one that is not in the list.
cListItem* cItemList::Before(const cListItem* item) const
{
    if (!item || item == first)
        return nullptr;
    return FindFrom(first, [&](const cListItem* candidate) { return candidate->next == item; });
}

bool cItemList::InsertAfter(cListItem* item, cListItem* position)
{
    if (!item)
        return false;
    item->next = std::exchange(position ? position->next : first, item);
    if (!item->next)
        last = item;
    return true;
}

cListItem* cItemList::PopFront()
{
    cListItem* const item = first;
    Unlink(item);
    return item;
}

bool cItemList::Unlink(cListItem* item)
{
    cListItem* const before = Before(item);
    if (!item || (!before && item != first))
        return false;
    (before ? before->next : first) = std::exchange(item->next, nullptr);
    if (last == item)
        last = before;
    return true;
}

void cItemList::Remove(cListItem* item)
{
    if (Unlink(item))
        delete item;
}

void cItemList::MoveUp(cListItem* item)
{
    MoveDown(Before(item));
}

void cItemList::MoveDown(cListItem* item)
{
    cListItem* const successor = item ? item->next : nullptr;
    if (successor && Unlink(item))
        InsertAfter(item, successor);
}

void cDItemList::Init()
{
    first = last = nullptr;
    count = 0;
}

void cDItemList::Clear()
{
    cDListItem* const chain = first;
    Init();
    DeleteChain(chain);
}

void cDItemList::DeleteChain(cDListItem* item)
{
    DeleteFrom(item);
}

cDListItem* cDItemList::FindIf(const void* argument) const
{
    return FindFrom(first, [&](const cDListItem* item) { return item->Matches(argument); });
}

bool cDItemList::InsertAfter(cDListItem* item, cDListItem* position)
{
    if (!item)
        return false;
    item->previous = position;
    item->next = std::exchange(position ? position->next : first, item);
    (item->next ? item->next->previous : last) = item;
    ++count;
    return true;
}

bool cDItemList::Unlink(cDListItem* item)
{
    if (!FindFrom(first, [&](const cDListItem* candidate) { return candidate == item; }))
        return false;
    (item->previous ? item->previous->next : first) = item->next;
    (item->next ? item->next->previous : last) = item->previous;
    item->next = item->previous = nullptr;
    --count;
    return true;
}

void cDItemList::Remove(cDListItem* item)
{
    if (Unlink(item))
        delete item;
}
