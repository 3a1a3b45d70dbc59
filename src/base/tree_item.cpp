/*
 * Links, moves and deletes items by rewriting the pointers inside them, so nothing here allocates.
 * Insertions and moves go through Attach, unlinking and moves through Detach. Both find the
 * pointer to change with LinkAfter, which treats the tree's first link and a parent's firstChild
 * alike. Each item also carries its tree's address, so a subtree that changes trees has to be
 * updated all the way down.
 */
#include "base/tree_item.h"

#include <utility>

namespace {

using Tree = cTreeItem::Tree;

// The link that leads to the sibling after `previous`, or to the first one.
cTreeItem*& LinkAfter(Tree tree, cTreeItem* parent, cTreeItem* previous)
{
    if (previous)
        return previous->next;
    return parent ? parent->firstChild : *tree;
}

cTreeItem* LastSibling(Tree tree, const cTreeItem* parent)
{
    if (parent)
        return parent->lastChild;
    // The top level has no lastChild to read, so its end is found by walking it.
    cTreeItem* item = *tree;
    while (item && item->next)
        item = item->next;
    return item;
}

// `Attach` and `Detach` leave the item's subtree as it is.
void Attach(Tree tree, cTreeItem* parent, cTreeItem* previous, cTreeItem* item)
{
    item->tree = tree;
    item->parent = parent;
    item->previous = previous;
    item->next = std::exchange(LinkAfter(tree, parent, previous), item);
    if (item->next)
        item->next->previous = item;
    else if (parent)
        parent->lastChild = item;
}

void Detach(Tree tree, cTreeItem* item)
{
    // An item that is no longer linked leaves the link alone: its null parent and previous lead to
    // *tree, which points at some other item or none.
    if (cTreeItem*& link = LinkAfter(tree, item->parent, item->previous); link == item)
        link = item->next;
    if (item->next)
        item->next->previous = item->previous;
    else if (item->parent)
        item->parent->lastChild = item->previous;
    item->next = item->previous = item->parent = nullptr;
    item->tree = nullptr;
}

} // namespace

void cTreeItem::InsertFirst(Tree tree, cTreeItem* parent, cTreeItem* item)
{
    item->firstChild = item->lastChild = nullptr;
    Attach(tree, parent, nullptr, item);
}

void cTreeItem::InsertAfter(Tree tree, cTreeItem* parent, cTreeItem* item, cTreeItem* position)
{
    // Top-level items of different trees share a null parent, so the tree has to match too.
    const bool isSibling = position && position->parent == parent && position->tree == tree;
    item->firstChild = item->lastChild = nullptr;
    Attach(tree, parent, isSibling ? position : LastSibling(tree, parent), item);
}

void cTreeItem::Unlink(Tree tree, cTreeItem* item)
{
    if (!item)
        return;
    Detach(tree, item);
    SetTreeOfDescendants(item, nullptr);
}

bool cTreeItem::MoveDown(Tree tree, cTreeItem* item)
{
    if (!item || !item->next)
        return false;
    // Detach clears item->next, so the successor is kept first. Moving A in A, B, C gives B, A, C.
    cTreeItem* const successor = item->next;
    Detach(tree, item);
    Attach(tree, successor->parent, successor, item);
    return true;
}

bool cTreeItem::MoveTo(Tree oldTree, Tree newTree, cTreeItem* item, cTreeItem* newParent)
{
    for (const cTreeItem* ancestor = newParent; ancestor; ancestor = ancestor->parent)
        if (ancestor == item)
            return false;
    // Detach has to precede LastSibling: an item that is already the last child would otherwise be
    // found as its own predecessor and linked to itself.
    Detach(oldTree, item);
    Attach(newTree, newParent, LastSibling(newTree, newParent), item);
    SetTreeOfDescendants(item, newTree);
    return true;
}

void cTreeItem::Delete(Tree tree, cTreeItem* item)
{
    // Unlink clears the item's next, so DeleteChain ends after this item and spares its former
    // siblings.
    Unlink(tree, item);
    DeleteChain(item);
}

void cTreeItem::DeleteChildren(cTreeItem* item)
{
    item->lastChild = nullptr;
    DeleteChain(std::exchange(item->firstChild, nullptr));
}

void cTreeItem::DeleteAll(Tree tree)
{
    DeleteChain(std::exchange(*tree, nullptr));
}

// The caller cuts the chain off its parent or tree first, because no link to it is reset here.
void cTreeItem::DeleteChain(cTreeItem* first)
{
    while (first) {
        cTreeItem* const item = std::exchange(first, first->next);
        DeleteChildren(item);
        delete item;
    }
}

void cTreeItem::SetTreeOfDescendants(cTreeItem* item, Tree tree)
{
    for (cTreeItem* child = item->firstChild; child; child = child->next) {
        child->tree = tree;
        SetTreeOfDescendants(child, tree);
    }
}
