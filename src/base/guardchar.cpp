#include "base/guardchar.h"

#include "base/buffers.h"

template <typename T>
T* _guardchar<T>::Allocate(int64_t length)
{
    Adopt(new T[CheckedArraySize<T>(std::max<int64_t>(length, 0)) + 1]());
    return text;
}

template <typename T>
void _guardchar<T>::AssignN(const T* source, int64_t count)
{
    _guardchar copy;
    if (source) {
        count = TextLength(source, count);
        T* const block = copy.Allocate(count);
        for (int64_t i = 0; i < count && source[i]; ++i)
            block[i] = source[i];
    }
    *this = std::move(copy);
}

template class _guardchar<char>;
template class _guardchar<unsigned short>;
