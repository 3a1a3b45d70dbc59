#include "system/threads/job.h"

#include "system/threads/cancellation.h"
#include "system/threads/trace.h"

#include <unistd.h>

namespace {

constexpr size_t kStackSize = 16 << 20;
// How long a cancelled thread gets to reach a blocking call and unwind.
constexpr unsigned kCancelWaitMs = 2000;

// The job whose Run the thread is in.
thread_local const cJob* t_currentJob = nullptr;

bool CreateDetachedThread(pthread_t& thread, void* (*entry)(void*), void* argument)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    const bool created = pthread_create(&thread, &attributes, entry, argument) == 0;
    pthread_attr_destroy(&attributes);
    return created;
}

} // namespace

cJob::cJob(cJobErrorTarget* errorTarget) : m_errorTarget(errorTarget)
{
    m_ended.Init(0, true, true);
}

cJob::~cJob()
{
    StopAndJoin();
}

bool cJob::Start()
{
    StopAndWait();
    // The thread can't end, and so can't be deleted by its hook, before this lock is released.
    const cSafeCriticalSectionAccess access(&m_runLock);
    if (m_running)
        return false;
    m_stopRequested = false;
    m_running = true;
    m_ended.Reset();
    if (CreateDetachedThread(m_thread, ThreadEntry, this))
        return true;
    MarkEnded();
    return false;
}

void* cJob::ThreadEntry(void* argument)
{
    cJob* const job = static_cast<cJob*>(argument);
    if (const PostRunHook hook = job->RunToEnd())
        hook(job);
    return nullptr;
}

cJob::PostRunHook cJob::RunToEnd()
{
    // Also runs when the thread is cancelled.
    const struct sEndOfRun {
        cJob* job;
        ~sEndOfRun()
        {
            // The job may be freed once it is marked ended, and a post-run hook is no longer its run.
            t_currentJob = nullptr;
            job->MarkEnded();
        }
    } endOfRun{this};
    t_currentJob = this;

    OnStart();
    const int result = RunCatchingExceptions();
    pthread_testcancel();
    OnFinish(result);
    // A cancellation that came too late must not hit the hook.
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
    return GetPostRunHook();
}

int cJob::RunCatchingExceptions()
{
    try {
        return Run();
    } catch (...) {
        RethrowIfCancelled();
    }
    ReportError(0, kExceptionResult);
    OnException();
    return kExceptionResult;
}

void cJob::MarkEnded()
{
    const cSafeCriticalSectionAccess access(&m_runLock);
    m_running = false;
    m_ended.Set();
}

bool cJob::IsRunning() const
{
    const cSafeCriticalSectionAccess access(&m_runLock);
    return m_running;
}

bool cJob::IsOwnThread() const
{
    const cSafeCriticalSectionAccess access(&m_runLock);
    return m_running && pthread_equal(m_thread, pthread_self());
}

void cJob::RequestStop()
{
    const cSafeCriticalSectionAccess access(&m_jobLock);
    m_stopRequested = true;
    OnStopRequest();
}

void cJob::Cancel()
{
    const cSafeCriticalSectionAccess access(&m_runLock);
    if (m_running)
        pthread_cancel(m_thread);
}

bool cJob::WaitForEnd(unsigned milliseconds)
{
    m_ended.WaitFor(milliseconds);
    return !IsRunning();
}

bool cJob::StopAndWait(unsigned milliseconds)
{
    // Jobs stop other jobs from destructors, and must not leave them running.
    const cNoCancellation noCancellation;
    if (!IsRunning())
        return true;
    RequestStop();
    if (IsOwnThread())
        return false;
    if (WaitForEnd(milliseconds))
        return true;
    Cancel();
    return WaitForEnd(kCancelWaitMs);
}

void cJob::StopAndJoin()
{
    const cNoCancellation noCancellation;
    StopAndWait();
    while (IsRunning())
        m_ended.Wait();
}

uint64_t cJob::ReportError(uint64_t code, int32_t detail)
{
    TraceReport(kTraceCategorySystem, kTraceKindError, this, kTraceLevelJobError, code, detail);
    cJobErrorTarget* const target = m_errorTarget;
    return target ? target->OnJobError(code, detail) : 0;
}

bool IsStopRequestedOnThisThread()
{
    return t_currentJob && t_currentJob->IsStopRequested();
}

void SleepMs(unsigned milliseconds)
{
    // Unlike usleep, this is not cut short by a signal.
    sEvent never;
    never.Init(0, false, false);
    never.WaitFor(milliseconds);
}

long GetProcessorCount()
{
    return sysconf(_SC_NPROCESSORS_ONLN);
}
