#pragma once

#include "base/ordtree_links.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// A value that owns an object.
template <typename T>
using _owned = std::unique_ptr<T>;

// A key ordered by its first part, then by its second.
template <typename A, typename B>
struct _keypair {
    A first;
    B second;

    auto operator<=>(const _keypair&) const = default;
};

// The ordered map of the whole program. Keys are unique and compared with `<=>`, or else `<`; pointers by address.
// Nodes are relinked but never moved, so a value keeps its address until its own entry goes, and need not be movable.
// Single rotations keep the usual orders of insertion shallow, and an insertion that descends past the depth limit
// rebuilds the tree. There is no lock: the owner serialises all use.
//
//     for (auto& [key, value] : tree)
template <typename Key, typename Value>
class _ordtree
{
public:
    struct Entry {
        template <typename... Args>
        explicit Entry(const Key& entryKey, Args&&... args) : key(entryKey), value(std::forward<Args>(args)...)
        {}

        const Key key;
        Value value;
    };

    struct Node : sTreeLinks, Entry {
        using Entry::Entry;
    };

    template <typename Item>
    struct Iterator {
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;

        Item& operator*() const { return *node; }
        Item* operator->() const { return node; }
        Iterator& operator++()
        {
            node = Next(node);
            return *this;
        }
        Iterator operator++(int) { return {std::exchange(node, Next(node))}; }
        bool operator==(const Iterator&) const = default;

        Node* node = nullptr;
    };

    constexpr _ordtree() = default;
    explicit _ordtree(uint32_t depthLimit) : m_limit(depthLimit) {}
    _ordtree(_ordtree&& other) noexcept { Swap(other); }
    _ordtree& operator=(_ordtree&& other) noexcept
    {
        _ordtree(std::move(other)).Swap(*this);
        return *this;
    }
    ~_ordtree() { Clear(); }

    void Swap(_ordtree& other) noexcept
    {
        std::swap(m_root, other.m_root);
        std::swap(m_count, other.m_count);
        std::swap(m_limit, other.m_limit);
    }

    bool IsEmpty() const { return !m_root; }
    size_t Count() const { return m_count; }

    // Lookups and steps give null where there is no such entry.
    Value* Find(const Key& key) { return ValueOf(FindNode(key)); }
    const Value* Find(const Key& key) const { return ValueOf(FindNode(key)); }
    bool Contains(const Key& key) const { return FindNode(key) != nullptr; }
    Node* FindNode(const Key& key) const
    {
        Node* node = Root();
        while (node) {
            const auto order = Order(key, node->key);
            if (order == 0)
                break;
            node = AsNode(order < 0 ? node->left : node->right);
        }
        return node;
    }
    // The greatest key not above `key`, the smallest not below it, and the smallest above it.
    Node* Floor(const Key& key) const { return Split(key, true).first; }
    Node* Ceiling(const Key& key) const { return Split(key, false).second; }
    Node* FirstAfter(const Key& key) const { return Split(key, true).second; }

    Node* Root() const { return AsNode(m_root); }
    Node* First() const { return AsNode(ordtree::Leftmost(m_root)); }
    Node* Last() const { return AsNode(ordtree::Rightmost(m_root)); }
    static Node* Next(const Node* node) { return AsNode(ordtree::Successor(node)); }
    static Node* Previous(const Node* node) { return AsNode(ordtree::Predecessor(node)); }

    Iterator<Entry> begin() { return {First()}; }
    Iterator<Entry> end() { return {}; }
    Iterator<const Entry> begin() const { return {First()}; }
    Iterator<const Entry> end() const { return {}; }

    // The insertions keep the value of a key that is present. They give null only when even the rebuilt tree is deeper
    // than the limit, which the default limit rules out.

    // Finds the key or adds it with a value-initialised value.
    Value* Get(const Key& key) { return ValueOf(Emplace(key)); }
    Value& operator[](const Key& key)
    {
        if (Node* const node = Emplace(key))
            return node->value;
        throw std::bad_alloc();
    }
    // Constructs the value in place, unless the key is present.
    template <typename... Args>
    Node* Emplace(const Key& key, Args&&... args)
    {
        const sPlace place = Locate(key);
        if (!place.IsFree())
            return place.Occupant();
        auto node = std::make_unique<Node>(key, std::forward<Args>(args)...);
        // A constructor with code of its own may have changed this tree.
        constexpr bool kPlaceHolds = std::is_trivially_constructible_v<Value, Args...>;
        return kPlaceHolds ? Attach(place, std::move(node)) : Insert(std::move(node));
    }
    Node* Insert(std::unique_ptr<Node> node)
    {
        const sPlace place = Locate(node->key);
        return place.IsFree() ? Attach(place, std::move(node)) : place.Occupant();
    }

    // The cost grows with the entry's subtree. A walk may go on from a node that it took before the erase.
    bool Erase(const Key& key) { return EraseNode(FindNode(key)); }
    bool EraseNode(Node* node)
    {
        if (!node)
            return false;
        ordtree::Unlink(m_root, node);
        --m_count;
        delete node;
        return true;
    }

    // Destroys the entries in ascending order; their destructors already see an empty tree.
    void Clear()
    {
        m_count = 0;
        sTreeLinks* list = ordtree::Flatten(std::exchange(m_root, nullptr));
        while (list)
            delete AsNode(std::exchange(list, list->left));
    }

private:
    static constexpr uint32_t kLevelsPerKeyByte = 128;

    // The link that holds a key or would hold it; no slot when that lies too deep.
    struct sPlace {
        sTreeLinks* parent;
        sTreeLinks** slot;

        bool IsFree() const { return slot && !*slot; }
        Node* Occupant() const { return slot ? AsNode(*slot) : nullptr; }
    };

    static Node* AsNode(sTreeLinks* links) { return static_cast<Node*>(links); }
    static Value* ValueOf(Node* node) { return node ? std::addressof(node->value) : nullptr; }

    static auto Order(const Key& a, const Key& b)
    {
        if constexpr (std::three_way_comparable<Key>)
            return std::compare_three_way()(a, b);
        else
            return a < b ? -1 : b < a ? 1 : 0;
    }

    sPlace Descend(const Key& key)
    {
        sPlace place{nullptr, &m_root};
        for (uint32_t steps = 1; Node* const node = AsNode(*place.slot); ++steps) {
            if (steps > m_limit)
                return {};
            const auto order = Order(key, node->key);
            if (order == 0)
                break;
            place = {node, order < 0 ? &node->left : &node->right};
        }
        return place;
    }

    sPlace Locate(const Key& key)
    {
        if (const sPlace place = Descend(key); place.slot)
            return place;
        m_root = ordtree::Rebuild(m_root);
        return Descend(key);
    }

    Node* Attach(sPlace place, std::unique_ptr<Node> node)
    {
        ordtree::Link(m_root, place.parent, *place.slot, node.get());
        ++m_count;
        return node.release();
    }

    // The entries on both sides of a cut at `key`.
    std::pair<Node*, Node*> Split(const Key& key, bool equalIsBelow) const
    {
        Node* below = nullptr;
        Node* above = nullptr;
        for (Node* node = Root(); node;) {
            const auto order = Order(node->key, key);
            if (order < 0 || (order == 0 && equalIsBelow))
                below = std::exchange(node, AsNode(node->right));
            else
                above = std::exchange(node, AsNode(node->left));
        }
        return {below, above};
    }

    sTreeLinks* m_root = nullptr;
    size_t m_count = 0;
    uint32_t m_limit = kLevelsPerKeyByte * sizeof(Key);
};
