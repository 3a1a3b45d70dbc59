#pragma once

// The shape of an `_ordtree`: everything about it that needs no key, shared by all its instances.

struct sTreeLinks {
    sTreeLinks* right = nullptr; // greater keys
    sTreeLinks* left = nullptr;
    sTreeLinks* parent = nullptr;
    bool lean = false; // it has grown on one side; growth below one of its children then rotates that child up
};

namespace ordtree {

// All four give null for null.
sTreeLinks* Leftmost(sTreeLinks* node);
sTreeLinks* Rightmost(sTreeLinks* node);
sTreeLinks* Successor(const sTreeLinks* node);
sTreeLinks* Predecessor(const sTreeLinks* node);

// Hangs `node` as a leaf into `slot`, a free child link of `parent` (or the root link, without a parent), and rotates.
void Link(sTreeLinks*& root, sTreeLinks* parent, sTreeLinks*& slot, sTreeLinks* node);

// Takes `node` out, and builds its subtree anew from the other nodes.
void Unlink(sTreeLinks*& root, sTreeLinks* node);

// Takes a tree apart into a list in ascending order, linked through `left`.
sTreeLinks* Flatten(sTreeLinks* root);

// Inserts all nodes anew in ascending order, which makes the tree shallow. Gives the new root.
sTreeLinks* Rebuild(sTreeLinks* root);

} // namespace ordtree
