#pragma once

#include <pthread.h>

// A flag that threads wait on. Until Init every operation fails without blocking; after it any thread may use it.
struct sEvent {
    // The results of WaitFor.
    static constexpr int kFailed = 0;
    static constexpr int kTimedOut = 1;
    static constexpr int kSignalled = 2;

    sEvent() = default;
    ~sEvent() { Destroy(); }
    sEvent(const sEvent&) = delete;
    sEvent& operator=(const sEvent&) = delete;

    // A manual-reset event releases every waiter until Reset; an auto-reset event releases one for each Set.
    bool Init(int reserved, bool signalled, bool manualReset);
    void Destroy();
    bool IsInitialised() const { return m_initialised; }

    bool Set();
    bool Reset();

    // A job can be cancelled inside Wait and WaitFor.
    bool Wait();
    bool TryWait();
    int WaitFor(unsigned milliseconds);

private:
    int WaitUntil(const timespec* deadline);
    bool Consume();

    bool m_manualReset = false;
    bool m_signalled = false;
    bool m_initialised = false;
    pthread_cond_t m_condition{};
    pthread_mutex_t m_mutex{};
};
