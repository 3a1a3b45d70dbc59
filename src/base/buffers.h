#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <utility>

enum class eBufferKind { Values, Objects };

[[noreturn]] void ThrowOutOfBounds(eBufferKind kind);

// A 64-bit count as the size of an array; throws the allocation exception where the address space is too small for it.
template <typename T>
size_t CheckedArraySize(int64_t count)
{
    if (static_cast<uint64_t>(count) >= static_cast<uint64_t>(PTRDIFF_MAX) / sizeof(T))
        throw std::bad_array_new_length();
    return static_cast<size_t>(count);
}

// A counted heap array whose indexes are checked: one outside it throws `cException`. It is used through `_typebuf`
// and `_classbuf`, and converts to `std::span`. A failed allocation leaves it as it was.
template <typename T, eBufferKind kind>
class _buffer
{
public:
    T* data = nullptr; // from array new; null exactly when `count` is 0
    int64_t count = 0;

    constexpr _buffer() = default;
    explicit _buffer(int64_t size) { Resize(size); }
    explicit _buffer(std::span<const T> source) { Assign(source); }
    _buffer(const _buffer& other) { Assign(other.Span()); }
    _buffer(_buffer&& other) noexcept { Swap(other); }
    ~_buffer() { delete[] data; }

    _buffer& operator=(const _buffer& other)
    {
        Assign(other.Span());
        return *this;
    }
    _buffer& operator=(_buffer&& other) noexcept
    {
        _buffer(std::move(other)).Swap(*this);
        return *this;
    }

    T& operator[](int64_t index) { return data[CheckedIndex(index)]; }
    const T& operator[](int64_t index) const { return data[CheckedIndex(index)]; }

    bool IsEmpty() const { return count == 0; }
    size_t Size() const { return static_cast<size_t>(count); }
    std::span<T> Span() { return {data, Size()}; }
    std::span<const T> Span() const { return {data, Size()}; }
    T* begin() { return data; }
    T* end() { return data + Size(); }
    const T* begin() const { return data; }
    const T* end() const { return data + Size(); }

    bool operator==(const _buffer& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

    // The content is not kept, and plain values are not initialised. A size of 0 or less empties the buffer.
    void Resize(int64_t size)
    {
        if (size <= 0)
            return Free();
        delete[] std::exchange(data, new T[CheckedArraySize<T>(size)]);
        count = size;
    }
    void ResizeZeroed(int64_t size)
    {
        Resize(size);
        std::fill(begin(), end(), T());
    }
    // Keeps the elements that fit; added ones are zero.
    void ResizeKeeping(int64_t size)
    {
        _buffer resized(size);
        T* const added = std::move(data, data + std::min(Size(), resized.Size()), resized.data);
        std::generate(added, resized.end(), [] { return T(); });
        Swap(resized);
    }
    void Free()
    {
        count = 0;
        delete[] std::exchange(data, nullptr);
    }

    // The source may lie in this buffer.
    void Assign(std::span<const T> source)
    {
        _buffer copy(static_cast<int64_t>(source.size()));
        std::copy_n(source.data(), copy.Size(), copy.data);
        Swap(copy);
    }
    void CopyTo(_buffer& destination) const { destination = *this; }
    void Swap(_buffer& other) noexcept
    {
        std::swap(data, other.data);
        std::swap(count, other.count);
    }

private:
    size_t CheckedIndex(int64_t index) const
    {
        if (static_cast<uint64_t>(index) >= static_cast<uint64_t>(count)) [[unlikely]]
            ThrowOutOfBounds(kind);
        return static_cast<size_t>(index);
    }
};

// For plain values.
template <typename T>
using _typebuf = _buffer<T, eBufferKind::Values>;

// For objects, which are constructed with the array and destroyed from the last to the first.
template <typename T>
using _classbuf = _buffer<T, eBufferKind::Objects>;
