#pragma once

#include <cstddef>
#include <iterator>
#include <utility>

// A singly linked list of values, which keep their addresses. It has no lock.
template <typename T>
class _chainlist
{
public:
    struct Node {
        T value;
        Node* next = nullptr;
    };

    template <typename Item>
    struct Iterator {
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Item& operator*() const { return node->value; }
        Item* operator->() const { return &node->value; }
        Iterator& operator++()
        {
            node = node->next;
            return *this;
        }
        Iterator operator++(int) { return {std::exchange(node, node->next)}; }
        bool operator==(const Iterator&) const = default;

        Node* node = nullptr;
    };

    Node* first = nullptr;
    Node* last = nullptr;

    constexpr _chainlist() = default;
    _chainlist(const _chainlist& other) : _chainlist()
    {
        for (const T& value : other)
            Append(value);
    }
    _chainlist(_chainlist&& other) noexcept { Swap(other); }
    _chainlist& operator=(_chainlist other) noexcept
    {
        Swap(other);
        return *this;
    }
    ~_chainlist() { Clear(); }

    bool IsEmpty() const { return !first; }
    // Walks the list.
    size_t Count() const { return static_cast<size_t>(std::ranges::distance(begin(), end())); }

    Iterator<T> begin() { return {first}; }
    Iterator<T> end() { return {}; }
    Iterator<const T> begin() const { return {first}; }
    Iterator<const T> end() const { return {}; }

    // Without arguments the value is value-initialised, for the caller to fill.
    template <typename... Args>
    T& Append(Args&&... args)
    {
        Node* const node = new Node{T(std::forward<Args>(args)...)};
        (last ? last->next : first) = node;
        last = node;
        return node->value;
    }

    void Clear()
    {
        last = nullptr;
        for (Node* node = std::exchange(first, nullptr); node;)
            delete std::exchange(node, node->next);
    }

    void Swap(_chainlist& other) noexcept
    {
        std::swap(first, other.first);
        std::swap(last, other.last);
    }
};
