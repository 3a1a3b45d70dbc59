#pragma once

// A job that ignores its stop flag is cancelled: its thread unwinds from its next blocking system call.

#include <exception>
#include <pthread.h>

// Holds cancellation back for the length of a block. Needed in every destructor that makes a blocking call (unwinding
// out of one ends the program), and around steps that must not be left half done.
class cNoCancellation
{
public:
    cNoCancellation() { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &m_previous); }
    ~cNoCancellation() { pthread_setcancelstate(m_previous, nullptr); }
    cNoCancellation(const cNoCancellation&) = delete;
    cNoCancellation& operator=(const cNoCancellation&) = delete;

private:
    int m_previous = PTHREAD_CANCEL_ENABLE;
};

// The first statement of every `catch (...)`: a cancellation that is swallowed aborts the program.
inline void RethrowIfCancelled()
{
    // The unwinding of a cancelled thread carries no C++ exception object.
    if (!std::current_exception())
        throw;
}
