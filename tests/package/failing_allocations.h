// Makes memory run out on every thread but one, for as long as it lives, in large allocations by operator new: those
// of a piece of work, not the small ones of the threads' own bookkeeping. The thread that made it waits in its first
// large allocation until another thread has had one fail, at most a few seconds, so that the failure comes first on
// a helper thread, as it may on a busy machine. One lives at a time.
#pragma once

class cMemoryRunsOutOnOtherThreads
{
public:
    cMemoryRunsOutOnOtherThreads();
    ~cMemoryRunsOutOnOtherThreads();
    cMemoryRunsOutOnOtherThreads(const cMemoryRunsOutOnOtherThreads&) = delete;
    cMemoryRunsOutOnOtherThreads& operator=(const cMemoryRunsOutOnOtherThreads&) = delete;

    // How many allocations have failed on other threads.
    int Failed() const;
};
