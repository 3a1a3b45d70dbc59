#pragma once

#include <cerrno>

// The calling thread's C library error number.
inline int LastSystemError()
{
    return errno;
}
