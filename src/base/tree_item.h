#pragma once

// An item of an intrusive tree. A tree is just a link to its first top-level item, kept by the tree's owner, and is
// passed as that link's address. It owns its items and has no lock. A null parent means the top level.
class cTreeItem
{
public:
    using Tree = cTreeItem**;

    cTreeItem() = default;
    cTreeItem(const cTreeItem&) = delete;
    cTreeItem& operator=(const cTreeItem&) = delete;
    virtual ~cTreeItem() = default;

    // The item starts without children. A position that is null or no child of the parent means the end.
    static void InsertFirst(Tree tree, cTreeItem* parent, cTreeItem* item);
    static void InsertAfter(Tree tree, cTreeItem* parent, cTreeItem* item, cTreeItem* position = nullptr);

    // Hands the item, with its subtree, over to the caller.
    static void Unlink(Tree tree, cTreeItem* item);
    // Swaps the item with its next sibling.
    static bool MoveDown(Tree tree, cTreeItem* item);
    // Makes the item, with its subtree, the new parent's last child. Refuses a parent inside that subtree.
    static bool MoveTo(Tree oldTree, Tree newTree, cTreeItem* item, cTreeItem* newParent);

    // Children are deleted before their parent.
    static void Delete(Tree tree, cTreeItem* item);
    static void DeleteChildren(cTreeItem* item);
    static void DeleteAll(Tree tree);
    static void DeleteChain(cTreeItem* first);

    static cTreeItem* LastChild(const cTreeItem* item) { return item ? item->lastChild : nullptr; }
    static void SetTreeOfDescendants(cTreeItem* item, Tree tree);

    cTreeItem* next = nullptr;
    cTreeItem* previous = nullptr;
    cTreeItem* firstChild = nullptr;
    cTreeItem* lastChild = nullptr;
    cTreeItem* parent = nullptr;
    Tree tree = nullptr;
};
