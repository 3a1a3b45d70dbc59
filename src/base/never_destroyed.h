#pragma once

#include <utility>

// Holds a process-wide object that detached jobs or other static objects may still use while the program exits.
template <typename T>
union _neverdestroyed {
    template <typename... Args>
    constexpr explicit _neverdestroyed(Args&&... args) : value(std::forward<Args>(args)...)
    {}
    ~_neverdestroyed() {}

    T& operator*() { return value; }
    T* operator->() { return &value; }

    T value;
};
