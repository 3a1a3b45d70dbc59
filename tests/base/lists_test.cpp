/*
 * Exercises the single and double lists, the chain list and the item tree. Named items append
 * their letter to a shared log when they are destroyed, which shows what a container deletes and
 * in which order. The Names functions turn a container into a short text and compare its back
 * links during the walk, so one comparison covers both order and structure.
 */
#include "base/chainlist.h"
#include "base/item_list.h"
#include "base/tree_item.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Letters of destroyed items, in order. The tests share it, so one that reads it clears it first.
std::string gDeleted;

template <typename Base>
struct _named : Base {
    explicit _named(char letter) : name(letter) {}
    // The override compiles only if the base destructor is virtual, which deletion through a base
    // pointer depends on.
    ~_named() override { gDeleted += name; }

    char name;
};

struct sItem : _named<cListItem> {
    using _named::_named;
    // The argument points to a character, so a literal such as "b" serves and only its first
    // letter counts.
    bool Matches(const void* argument) const override { return *static_cast<const char*>(argument) == name; }
};
using sDoubleItem = _named<cDListItem>;
using sTreeItem = _named<cTreeItem>;

// These give the names in order, and check the other links on the way.
std::string Names(const cItemList& list)
{
    std::string names;
    const cListItem* last = nullptr;
    for (const sItem* item : list.Items<sItem>()) {
        names += item->name;
        last = item;
    }
    EXPECT_EQ(list.last, last);
    return names;
}

std::string Names(const cDItemList& list)
{
    std::string names;
    const cDListItem* last = nullptr;
    // The exchange steps to the next item and leaves the current one in last, which is null for
    // the first item.
    for (const cDListItem* item = list.First(); item; last = std::exchange(item, list.Next(item))) {
        names += static_cast<const sDoubleItem*>(item)->name;
        EXPECT_EQ(list.Previous(item), last);
    }
    EXPECT_EQ(list.Last(), last);
    EXPECT_EQ(list.Count(), names.size());
    return names;
}

// Children follow their parent in brackets, as in "a(cd)b". The recursion passes the item as the
// parent, so the links are compared at each level.
std::string Names(cTreeItem::Tree tree, const cTreeItem* parent = nullptr)
{
    std::string names;
    const cTreeItem* last = nullptr;
    for (const cTreeItem* item = parent ? parent->firstChild : *tree; item; last = std::exchange(item, item->next)) {
        EXPECT_TRUE(item->previous == last && item->parent == parent && item->tree == tree);
        const std::string children = Names(tree, item);
        names += static_cast<const sTreeItem*>(item)->name + (children.empty() ? "" : "(" + children + ")");
    }
    EXPECT_TRUE(!parent || cTreeItem::LastChild(parent) == last);
    return names;
}

} // namespace

TEST(ItemList, ReordersAndOwnsItsItems)
{
    gDeleted.clear();
    cItemList list;
    EXPECT_EQ(list.PopFront(), nullptr);
    sItem* const b = list.PushFront(new sItem('b'));
    sItem* const a = list.PushFront(new sItem('a'));
    sItem* const c = list.Append(new sItem('c'));
    EXPECT_EQ(list.FindIf("b"), b);
    EXPECT_EQ(list.FindIf("z"), nullptr);

    // Lives on the stack, so Remove must not delete it. It is destroyed after the last comparison,
    // which is why the log has no 's'.
    sItem stranger('s');
    list.Remove(&stranger);
    list.Remove(nullptr);
    list.MoveUp(&stranger);
    // The first item cannot go up, the last cannot go down, and a list moved to itself keeps its
    // items.
    list.MoveUp(a);
    list.MoveDown(c);
    list.MoveTo(list);
    EXPECT_EQ(Names(list), "abc");
    list.MoveUp(c);
    EXPECT_EQ(Names(list), "acb");
    list.MoveDown(a);
    EXPECT_EQ(Names(list), "cab");
    list.Remove(b);
    // PopFront gives up ownership without deleting: "ca" becomes "a", and c returns behind it.
    list.InsertAfter(list.PopFront(), a);
    EXPECT_EQ(Names(list), "ac");
    {
        cItemList other;
        other.Append(new sItem('x'));
        // The moved items go behind x and now belong to other, whose end at the brace deletes x, a
        // and c.
        list.MoveTo(other);
        EXPECT_EQ(Names(list), "");
    }
    EXPECT_EQ(gDeleted, "bxac");
}

TEST(DoubleItemList, KeepsBackLinksAndCount)
{
    gDeleted.clear();
    cDItemList list;
    cDListItem* const b = list.Append(new sDoubleItem('b'));
    cDListItem* const d = list.Append(new sDoubleItem('d'));
    // A null position means the front.
    list.InsertAfter(new sDoubleItem('a'), nullptr);
    list.InsertAfter(new sDoubleItem('c'), b);
    cDListItem stranger;
    EXPECT_FALSE(list.Unlink(&stranger));
    EXPECT_EQ(Names(list), "abcd");
    // Removes the last item and then a middle one, as their neighbours' links change in different
    // ways.
    list.Remove(d);
    list.Remove(b);
    EXPECT_EQ(Names(list), "ac");
    list.Clear();
    EXPECT_EQ(Names(list), "");
    EXPECT_EQ(gDeleted, "dbac");
}

TEST(ChainList, CopiesDeeplyAndCanBeFilledAgain)
{
    _chainlist<char> list;
    list.Append('a');
    // Append without a value gives a reference to a zeroed element, so adding 'b' yields 'b'.
    list.Append() += 'b';
    const _chainlist<char> copy = list;
    list.Clear();
    // Works only if Clear also resets the place where the next element is linked in.
    list.Append('c');
    EXPECT_EQ(std::string(copy.begin(), copy.end()), "ab");
    EXPECT_EQ(std::string(list.begin(), list.end()), "c");
    EXPECT_EQ(copy.Count(), 2u);
}

TEST(ItemTree, MovesAndDeletesWholeSubtrees)
{
    gDeleted.clear();
    // Items store the address of their root pointer as their tree, so these variables must outlive
    // the items' stay in them.
    cTreeItem* tree = nullptr;
    cTreeItem* other = nullptr;
    const auto add = [&](char name, cTreeItem* parent, cTreeItem* position = nullptr) {
        cTreeItem* const item = new sTreeItem(name);
        cTreeItem::InsertAfter(&tree, parent, item, position);
        return item;
    };
    cTreeItem* const a = add('a', nullptr);
    cTreeItem* const b = add('b', nullptr);
    cTreeItem* const c = add('c', a);
    // The position b is no child of a, so e goes to the end of a's children.
    cTreeItem* const e = add('e', a, b);
    cTreeItem* const d = add('d', a, c);
    add('f', d);
    cTreeItem::InsertFirst(&tree, d, new sTreeItem('g'));
    EXPECT_EQ(Names(&tree), "a(cd(gf)e)b");

    EXPECT_FALSE(cTreeItem::MoveDown(&tree, e));
    // d lies below a, and the move would close a loop.
    EXPECT_FALSE(cTreeItem::MoveTo(&tree, &tree, a, d));
    EXPECT_TRUE(cTreeItem::MoveDown(&tree, d));
    EXPECT_TRUE(cTreeItem::MoveDown(&tree, a));
    EXPECT_EQ(Names(&tree), "ba(ced(gf))");
    // The move has to set the tree of the descendants as well, which Names compares for each item.
    EXPECT_TRUE(cTreeItem::MoveTo(&tree, &other, a, nullptr));
    EXPECT_EQ(Names(&tree) + " " + Names(&other), "b a(ced(gf))");

    cTreeItem::Unlink(&other, d);
    EXPECT_EQ(d->firstChild->tree, nullptr);
    // An unlinked subtree can still be deleted. Children go before their parent, hence "gfd".
    cTreeItem::Delete(&other, d);
    EXPECT_EQ(Names(&other), "a(ce)");
    cTreeItem::Delete(&tree, b);
    cTreeItem::DeleteAll(&other);
    EXPECT_EQ(Names(&tree) + Names(&other), "");
    EXPECT_EQ(gDeleted, "gfdbcea");
}
