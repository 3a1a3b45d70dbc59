/*
 * Builds a waitable flag from a mutex and a condition variable. Waits pass through WaitUntil,
 * which sleeps until the flag is up or the deadline passes; Consume then takes the flag down again
 * on an auto-reset event. The flag does not count: two calls of Set with no wait between them
 * release one waiter of such an event.
 */
#include "system/threads/event.h"

#include <cerrno>
#include <ctime>

namespace {

// A cancelled wait takes the mutex again before the thread unwinds, so this releases it then too.
class cMutexHold
{
public:
    explicit cMutexHold(pthread_mutex_t& mutex) : m_mutex(mutex) { pthread_mutex_lock(&m_mutex); }
    ~cMutexHold() { pthread_mutex_unlock(&m_mutex); }

private:
    pthread_mutex_t& m_mutex;
};

// On the monotonic clock, so that setting the time of day neither stretches nor cuts a wait.
timespec DeadlineAfter(unsigned milliseconds)
{
    constexpr long kNanosecondsPerSecond = 1'000'000'000;
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    // For 1500 ms from a clock at 0.7 s past the second, this is 1,200,000,000: 2 s are added and
    // 200,000,000 ns remain. The sum stays below 2,000,000,000, which fits a 32-bit long.
    const long nanoseconds = deadline.tv_nsec + static_cast<long>(milliseconds % 1000) * 1'000'000;
    deadline.tv_sec += milliseconds / 1000 + nanoseconds / kNanosecondsPerSecond;
    deadline.tv_nsec = nanoseconds % kNanosecondsPerSecond;
    return deadline;
}

} // namespace

bool sEvent::Init(int, bool signalled, bool manualReset)
{
    // A second Init starts afresh. No thread may be waiting then, as a condition variable must not
    // be destroyed under its waiters.
    Destroy();
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&m_condition, &attributes);
    pthread_condattr_destroy(&attributes);
    pthread_mutex_init(&m_mutex, nullptr);

    m_manualReset = manualReset;
    m_signalled = signalled;
    m_initialised = true;
    return true;
}

void sEvent::Destroy()
{
    if (!m_initialised)
        return;
    pthread_cond_destroy(&m_condition);
    pthread_mutex_destroy(&m_mutex);
    m_initialised = false;
}

bool sEvent::Set()
{
    if (!m_initialised)
        return false;
    const cMutexHold hold(m_mutex);
    m_signalled = true;
    // Wakes every waiter even on an auto-reset event: the first to get the mutex takes the flag,
    // and the others find it down and sleep on.
    pthread_cond_broadcast(&m_condition);
    return true;
}

bool sEvent::Reset()
{
    if (!m_initialised)
        return false;
    const cMutexHold hold(m_mutex);
    m_signalled = false;
    return true;
}

bool sEvent::Wait()
{
    return WaitUntil(nullptr) == kSignalled;
}

bool sEvent::TryWait()
{
    if (!m_initialised)
        return false;
    const cMutexHold hold(m_mutex);
    return Consume();
}

int sEvent::WaitFor(unsigned milliseconds)
{
    const timespec deadline = DeadlineAfter(milliseconds);
    return WaitUntil(&deadline);
}

int sEvent::WaitUntil(const timespec* deadline)
{
    if (!m_initialised)
        return kFailed;
    const cMutexHold hold(m_mutex);
    int error = 0;
    // The flag is tested before sleeping, so an earlier Set is not missed, and again after each
    // wake-up, which may come without a Set.
    while (!m_signalled && error == 0)
        error = deadline ? pthread_cond_timedwait(&m_condition, &m_mutex, deadline)
                         : pthread_cond_wait(&m_condition, &m_mutex);
    // Asked before the error, so a Set that arrives just as the time runs out still counts.
    if (Consume())
        return kSignalled;
    return error == ETIMEDOUT ? kTimedOut : kFailed;
}

bool sEvent::Consume()
{
    // The caller holds the mutex, so no two waiters can take the same Set.
    const bool signalled = m_signalled;
    if (!m_manualReset)
        m_signalled = false;
    return signalled;
}
