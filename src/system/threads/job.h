#pragma once

#include "base/guardchar.h"
#include "system/threads/critical_section.h"
#include "system/threads/event.h"

#include <atomic>
#include <cstdint>

class cJobErrorTarget
{
public:
    virtual ~cJobErrorTarget() = default;
    virtual uint64_t OnJobError(uint64_t code, int32_t detail) = 0;
};

// A background activity: each Start calls Run once, on a thread of its own. The owner stops it by raising a flag that
// Run polls; a run that ignores the flag is cancelled (see cancellation.h).
//
// The thread uses the derived object until it ends, so every derived destructor begins with StopAndJoin.
class cJob
{
public:
    using PostRunHook = void (*)(cJob*);

    static constexpr unsigned kStopWaitMs = 4000;
    // What OnFinish receives when Run threw.
    static constexpr int kExceptionResult = -1;

    explicit cJob(cJobErrorTarget* errorTarget = nullptr);
    virtual ~cJob();

    // Stops a run in progress first. False when that one won't end or no thread can be created.
    bool Start();
    bool IsRunning() const;

    void RequestStop();
    bool IsStopRequested() const { return m_stopRequested; }
    // Asks for a stop, waits, then cancels and waits a little more. True once the thread has left the job.
    bool StopAndWait(unsigned milliseconds = kStopWaitMs);
    // The same, but waits however long the thread takes to leave. Not for the job's own thread.
    void StopAndJoin();
    // Waits for the end of the run without asking for it; false when the time ran out.
    bool WaitForEnd(unsigned milliseconds);

    // Tells the trace sink and the error target, and gives the latter's answer or 0.
    virtual uint64_t ReportError(uint64_t code, int32_t detail);
    void SetNotifyTarget(cJobErrorTarget* errorTarget) { m_errorTarget = errorTarget; }

    void SetName(const unsigned short* name) { m_name = name; }
    const unsigned short* GetName() const { return m_name.Text(); }

protected:
    // On the job's thread, in this order. A cancelled run calls none of those after Run.
    virtual void OnStart() {}
    virtual int Run() = 0;
    virtual void OnException() {}
    virtual void OnFinish(int /*result*/) {}
    // The hook is called when the run has ended, and may delete the job.
    virtual PostRunHook GetPostRunHook() { return nullptr; }

    // On the thread that asks for the stop, under the job lock.
    virtual void OnStopRequest() {}
    cCriticalSection* JobLock() { return &m_jobLock; }

private:
    static void* ThreadEntry(void* job);
    PostRunHook RunToEnd();
    int RunCatchingExceptions();
    void MarkEnded();
    bool IsOwnThread() const;
    void Cancel();

    std::atomic<cJobErrorTarget*> m_errorTarget;
    _guardchar<unsigned short> m_name;
    std::atomic<bool> m_stopRequested = false;
    cCriticalSection m_jobLock;

    // Guards the three below. Releasing it is the last thing that the thread does to the job.
    mutable cCriticalSection m_runLock;
    bool m_running = false;
    pthread_t m_thread{}; // detached, so valid only while m_running
    sEvent m_ended;
};

// Whether the job that runs on the calling thread was asked to stop; false on a thread of no job.
bool IsStopRequestedOnThisThread();

// A job can be cancelled while it sleeps.
void SleepMs(unsigned milliseconds);
long GetProcessorCount();

constexpr bool Is64BitBuild()
{
    return sizeof(void*) == 8;
}
