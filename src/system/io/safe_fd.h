#pragma once

#include <cstddef>

// Owns a descriptor. 0 stands for none, so standard input is never closed.
class cSafeFD
{
public:
    explicit cSafeFD(int descriptor = 0) : m_descriptor(descriptor) {}
    ~cSafeFD() { Reset(); }
    cSafeFD(const cSafeFD&) = delete;
    cSafeFD& operator=(const cSafeFD&) = delete;

    void Reset() { Attach(0); }
    void Attach(int descriptor);
    // Hands the descriptor over, as Get gives it.
    int Release()
    {
        const int descriptor = Get();
        m_descriptor = 0;
        return descriptor;
    }
    bool IsValid() const { return m_descriptor > 0; }
    // -1 when none is held, so that a system call fails instead of using standard input.
    int Get() const { return IsValid() ? m_descriptor : -1; }

private:
    int m_descriptor;
};

// Moves a new descriptor off the numbers 0 to 2, which it gets when the program was started with a standard stream
// closed. Passes -1 through.
int AboveStandardStreams(int descriptor);

// Goes on after interrupted and short writes; gives fewer than `count` only on an error.
size_t WriteFully(int descriptor, const void* bytes, size_t count);

// Neither end is inherited by a program that is executed.
bool MakePipe(cSafeFD& readEnd, cSafeFD& writeEnd);
