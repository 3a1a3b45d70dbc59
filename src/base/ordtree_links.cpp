#include "base/ordtree_links.h"

#include <utility>

namespace ordtree {
namespace {

using Side = sTreeLinks* sTreeLinks::*;
constexpr Side kLeft = &sTreeLinks::left;
constexpr Side kRight = &sTreeLinks::right;

sTreeLinks* Outermost(sTreeLinks* node, Side side)
{
    while (node && node->*side)
        node = node->*side;
    return node;
}

sTreeLinks* Neighbour(const sTreeLinks* node, Side towards, Side away)
{
    if (!node)
        return nullptr;
    if (node->*towards)
        return Outermost(node->*towards, away);
    while (node->parent && node->parent->*towards == node)
        node = node->parent;
    return node->parent;
}

sTreeLinks*& SlotOf(sTreeLinks*& root, const sTreeLinks* node)
{
    if (!node->parent)
        return root;
    return node->parent->right == node ? node->parent->right : node->parent->left;
}

// `child` takes its parent's place, and the parent takes over its inner subtree.
void RotateUp(sTreeLinks*& root, sTreeLinks* child)
{
    sTreeLinks* const parent = child->parent;
    const auto [outer, inner] = parent->left == child ? std::pair(kLeft, kRight) : std::pair(kRight, kLeft);
    SlotOf(root, parent) = child;
    parent->*outer = child->*inner;
    if (parent->*outer)
        (parent->*outer)->parent = parent;
    child->*inner = parent;
    child->parent = std::exchange(parent->parent, child);
    child->lean = parent->lean = false;
}

// A tree of the nodes of a flattened list, except `skipped`. They keep their flags.
sTreeLinks* BuildFromList(sTreeLinks* list, const sTreeLinks* skipped)
{
    sTreeLinks* root = nullptr;
    sTreeLinks* greatest = nullptr;
    while (list) {
        sTreeLinks* const node = std::exchange(list, list->left);
        if (node == skipped)
            continue;
        Link(root, greatest, greatest ? greatest->right : root, node);
        greatest = node;
    }
    return root;
}

} // namespace

sTreeLinks* Leftmost(sTreeLinks* node)
{
    return Outermost(node, kLeft);
}

sTreeLinks* Rightmost(sTreeLinks* node)
{
    return Outermost(node, kRight);
}

sTreeLinks* Successor(const sTreeLinks* node)
{
    return Neighbour(node, kRight, kLeft);
}

sTreeLinks* Predecessor(const sTreeLinks* node)
{
    return Neighbour(node, kLeft, kRight);
}

void Link(sTreeLinks*& root, sTreeLinks* parent, sTreeLinks*& slot, sTreeLinks* node)
{
    node->left = node->right = nullptr;
    node->parent = parent;
    slot = node;
    for (sTreeLinks* grown = parent; grown; grown = grown->parent) {
        if (!grown->parent || !grown->parent->lean) {
            grown->lean = true;
            return;
        }
        RotateUp(root, grown);
    }
}

void Unlink(sTreeLinks*& root, sTreeLinks* node)
{
    sTreeLinks*& slot = SlotOf(root, node);
    sTreeLinks* const parent = std::exchange(node->parent, nullptr);
    slot = BuildFromList(Flatten(node), node);
    if (slot)
        slot->parent = parent;
}

sTreeLinks* Flatten(sTreeLinks* root)
{
    // The walk reads `left` only of nodes that it has not reached yet.
    sTreeLinks* const first = Leftmost(root);
    for (sTreeLinks* node = first; node; node = node->left)
        node->left = Successor(node);
    return first;
}

sTreeLinks* Rebuild(sTreeLinks* root)
{
    return BuildFromList(Flatten(root), nullptr);
}

} // namespace ordtree
