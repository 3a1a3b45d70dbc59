#pragma once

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
    bool IsValid() const { return m_descriptor > 0; }
    // -1 when none is held, so that a system call fails instead of using standard input.
    int Get() const { return IsValid() ? m_descriptor : -1; }

private:
    int m_descriptor;
};

// Moves a new descriptor off the numbers 0 to 2, which it gets when the program was started with a standard stream
// closed. Passes -1 through.
int AboveStandardStreams(int descriptor);
