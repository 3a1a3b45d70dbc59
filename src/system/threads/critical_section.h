#pragma once

#include <pthread.h>

// The recursive mutex. Take it through one of the guards below.
class cCriticalSection
{
public:
    cCriticalSection() = default;
    ~cCriticalSection() { pthread_mutex_destroy(&m_mutex); }
    cCriticalSection(const cCriticalSection&) = delete;
    cCriticalSection& operator=(const cCriticalSection&) = delete;

    void Lock() { pthread_mutex_lock(&m_mutex); }
    void Unlock() { pthread_mutex_unlock(&m_mutex); }
    // Never blocks; false when another thread holds the section.
    bool TryLock() { return pthread_mutex_trylock(&m_mutex) == 0; }

private:
    pthread_mutex_t m_mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
};

// Adopts a section that the calling thread already holds and releases it when the block ends. Null is allowed.
class cSafeCriticalSectionUnlock
{
public:
    explicit cSafeCriticalSectionUnlock(cCriticalSection* section) : m_section(section) {}
    ~cSafeCriticalSectionUnlock()
    {
        if (m_section)
            m_section->Unlock();
    }
    cSafeCriticalSectionUnlock(const cSafeCriticalSectionUnlock&) = delete;
    cSafeCriticalSectionUnlock& operator=(const cSafeCriticalSectionUnlock&) = delete;

private:
    cCriticalSection* m_section;
};

// Holds a section for the length of a block. Null is allowed.
class cSafeCriticalSectionAccess
{
public:
    explicit cSafeCriticalSectionAccess(cCriticalSection* section) : m_release(section)
    {
        if (section)
            section->Lock();
    }

private:
    cSafeCriticalSectionUnlock m_release;
};
