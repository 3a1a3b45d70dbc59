/*
 * Exercises locks, events, jobs and crash signals with real threads. A test job takes its body as
 * a function and logs its hooks, so the log shows how a run ended: with a result, with an
 * exception, or cancelled without a finish. Waits with long limits are there to catch hangs, and
 * their full time should not pass. The signal tests run in child processes, because they change
 * handlers and end the process.
 */
#include "system/io/safe_fd.h"
#include "system/threads/cancellation.h"
#include "system/threads/crash_signals.h"
#include "system/threads/job.h"
#include "system/threads/trace.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/mman.h>
#include <thread>

namespace {

// Starts unset, and once set it stays set and lets every waiter through until it is reset.
struct sFlag : sEvent {
    sFlag() { Init(0, false, true); }
};

// Logs its hooks; the log may be read once the run has ended.
class cTestJob : public cJob
{
public:
    explicit cTestJob(std::function<int(cJob&)> body) : m_body(std::move(body)) {}
    // Has to happen here, while the log, the body and the overridden hooks still exist for the
    // thread.
    ~cTestJob() override { StopAndJoin(); }

    std::string log;
    PostRunHook hook = nullptr;

private:
    void OnStart() override { log += "start "; }
    int Run() override { return m_body(*this); }
    void OnException() override { log += "exception "; }
    void OnFinish(int result) override { log += "finish(" + std::to_string(result) + ") "; }
    PostRunHook GetPostRunHook() override { return hook; }

    std::function<int(cJob&)> m_body;
};

std::string LogOfRun(std::function<int(cJob&)> body)
{
    cTestJob job(std::move(body));
    EXPECT_TRUE(job.Start());
    // The log is written by the job's thread, so it may be read only after this wait.
    EXPECT_TRUE(job.WaitForEnd(60'000));
    return job.log;
}

int PollUntilStopped(cJob& job)
{
    while (!job.IsStopRequested())
        SleepMs(1);
    return 7;
}

struct sRecordingSink : cTraceSink {
    // Shared, so that a test can still read the records after the sink is gone.
    std::shared_ptr<std::vector<std::pair<uint32_t, int64_t>>> levelsAndDetails =
        std::make_shared<std::vector<std::pair<uint32_t, int64_t>>>();

    void Report(uint32_t, uint32_t, const void*, uint32_t level, uint64_t, uint64_t detail) override
    {
        levelsAndDetails->emplace_back(level, detail);
    }
};

// Tries from another thread, because the owner can enter the section again and would learn
// nothing. That thread also has to give the section back, as it is the one that took it.
bool IsFreeForOtherThreads(cCriticalSection& section)
{
    bool taken = false;
    std::thread([&] {
        taken = section.TryLock();
        const cSafeCriticalSectionUnlock release(taken ? &section : nullptr);
    }).join();
    return taken;
}

} // namespace

TEST(CriticalSection, IsFreeOnlyAfterTheLastUnlock)
{
    cCriticalSection section;
    {
        const cSafeCriticalSectionAccess outer(&section);
        {
            ASSERT_TRUE(section.TryLock());
            // Undoes only the second lock. The outer one is still held when the check below runs.
            const cSafeCriticalSectionUnlock inner(&section);
        }
        EXPECT_FALSE(IsFreeForOtherThreads(section));
    }
    EXPECT_TRUE(IsFreeForOtherThreads(section));
}

TEST(Event, FailsWithoutBlockingUntilInitialised)
{
    sEvent event;
    EXPECT_FALSE(event.Set() || event.Reset() || event.Wait() || event.TryWait());
    // Has to fail at once instead of waiting out the minute.
    EXPECT_EQ(event.WaitFor(60'000), sEvent::kFailed);
}

TEST(Event, ReleasesOneWaiterOrAll)
{
    for (const bool manual : {false, true}) {
        sEvent event;
        event.Init(0, false, manual);
        std::atomic<int> released = 0;
        {
            const auto wait = [&] { released += event.Wait(); };
            std::jthread first(wait), second(wait);
            // One Set lets a single waiter through if the event resets itself, and both if it is
            // manual. The inner block ends by joining both threads, so the count is final after
            // it.
            event.Set();
            if (!manual) {
                while (released == 0)
                    SleepMs(1);
                // The signal was used up by the first waiter, so nothing is left for this wait,
                // and the second thread is still blocked.
                EXPECT_EQ(event.WaitFor(20), sEvent::kTimedOut);
                EXPECT_EQ(released, 1);
                event.Set();
            }
        }
        EXPECT_EQ(released, 2);
        EXPECT_EQ(event.WaitFor(0), manual ? sEvent::kSignalled : sEvent::kTimedOut);
        event.Reset();
        EXPECT_FALSE(event.TryWait());
    }
}

TEST(Job, ReportsItsResultOrItsException)
{
    auto* const sink = new sRecordingSink;
    // Taken before the sink is handed over, because it is deleted when another one is set.
    const auto reports = sink->levelsAndDetails;
    SetTraceSink(sink, true);
    EXPECT_EQ(LogOfRun([](cJob&) { return 5; }), "start finish(5) ");
    EXPECT_EQ(LogOfRun([](cJob&) -> int { throw 11; }), "start exception finish(-1) ");
    SetTraceSink(nullptr, false);
    // A count of 1 shows that the sink and its share of the records are gone.
    EXPECT_EQ(reports.use_count(), 1);
    // Only the run that threw is reported. Its result -1 passes through an unsigned parameter and
    // is stored as signed again.
    EXPECT_EQ(*reports, (std::vector<std::pair<uint32_t, int64_t>>{{kTraceLevelJobError, -1}}));
}

TEST(Job, RestartStopsTheOldRunFirst)
{
    cTestJob job(PollUntilStopped);
    // Stopping a job that never ran succeeds and leaves no stop request behind for the first run.
    EXPECT_TRUE(job.StopAndWait());
    EXPECT_FALSE(job.IsStopRequested());
    // The second start has to end the first run before it begins, hence two complete pairs in the
    // log.
    ASSERT_TRUE(job.Start() && job.Start());
    EXPECT_TRUE(job.IsRunning());
    EXPECT_FALSE(job.IsStopRequested());
    EXPECT_TRUE(job.StopAndWait());
    EXPECT_EQ(job.log, "start finish(7) start finish(7) ");
}

TEST(Job, CancellingUnwindsTheBodyAndFreesItsLocks)
{
    cCriticalSection section;
    sFlag never;
    // The write end stays open and unused, so that reading blocks instead of reporting the end of
    // the pipe.
    cSafeFD silent, writeEnd;
    ASSERT_TRUE(MakePipe(silent, writeEnd));
    const std::function<void()> blockers[] = {
        [&] { never.Wait(); },
        [&] { SleepMs(600'000); },
        [&] { EXPECT_LT(read(silent.Get(), std::array<char, 1>().data(), 1), 0); },
    };
    for (const auto& block : blockers) {
        cTestJob job([&](cJob&) {
            const cSafeCriticalSectionAccess access(&section);
            // Closed by its destructor while the cancellation unwinds the stack, which must not
            // disturb the unwinding.
            const cSafeFD closedWhileUnwinding(dup(silent.Get()));
            block();
            return 0;
        });
        ASSERT_TRUE(job.Start());
        EXPECT_TRUE(job.StopAndWait(5));
        // A cancelled run calls neither the exception hook nor the finish hook.
        EXPECT_EQ(job.log, "start ");
        EXPECT_TRUE(IsFreeForOtherThreads(section));
        EXPECT_FALSE(never.TryWait());
    }
}

TEST(Job, StoppingFailsWhileTheThreadIsStillInside)
{
    sFlag release;
    cTestJob job([&](cJob&) {
        // Holds the cancellation back for the whole body, so the stop below has to report failure
        // while the thread is still waiting.
        const cNoCancellation noCancellation;
        return release.Wait();
    });
    ASSERT_TRUE(job.Start());
    EXPECT_FALSE(job.StopAndWait(0));
    EXPECT_TRUE(job.IsRunning());
    release.Set();
    job.StopAndJoin();
    // The cancellation was only postponed: it takes effect once the body leaves its scope, so no
    // finish is logged.
    EXPECT_EQ(job.log, "start ");
}

TEST(Job, HookMayDeleteTheJob)
{
    // Static, because the hook is a plain function pointer and its lambda can capture nothing.
    static sFlag deleted;
    auto* const job = new cTestJob([](cJob&) { return 0; });
    job->hook = [](cJob* ended) {
        delete ended;
        deleted.Set();
    };
    ASSERT_TRUE(job->Start());
    EXPECT_EQ(deleted.WaitFor(60'000), sEvent::kSignalled);
}

TEST(Job, SurvivesStartsStopsAndDeletionsInALoop)
{
    const std::function<int(cJob&)> bodies[] = {
        [](cJob&) { return 0; },
        [](cJob&) -> int { throw std::string("failed"); },
        PollUntilStopped,
        [](cJob& outer) {
            cTestJob inner(PollUntilStopped);
            inner.Start();
            return PollUntilStopped(outer);
        },
    };
    // 4, 3 and 5 have no common factor, so every mix of body, stop and restart comes up within 60
    // rounds. In a round without the stop, the restart may meet a run that is still going on.
    for (int round = 0; round < 400; ++round) {
        const auto job = std::make_unique<cTestJob>(bodies[round % 4]);
        ASSERT_TRUE(job->Start());
        if (round % 3 == 0) {
            ASSERT_TRUE(job->StopAndWait(0));
        }
        if (round % 5 == 0) {
            ASSERT_TRUE(job->Start());
        }
    }
}

// ThreadSanitizer keeps the thread marked as being in a signal handler when that is left by an exception.
#ifndef __SANITIZE_THREAD__
TEST(CrashSignals, EveryFaultIsThrownAndABrokenPipeIsAnError)
{
    const auto provoke = [] {
        InstallCrashHandlers();
        auto* const forbidden =
            static_cast<volatile int*>(mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        int caught = 0;
        // The second round shows that the signal is not left blocked when the handler is left by
        // an exception. Otherwise the second fault would kill the process.
        for (int round = 0; round < 2; ++round) {
            try {
                *forbidden = 1;
            } catch (int number) {
                caught += number == SIGSEGV;
            }
        }
        cSafeFD readEnd, writeEnd;
        MakePipe(readEnd, writeEnd);
        readEnd.Reset();
        // Two caught faults and a failed write that counts 0 give the exit code 2. Without the
        // handlers the broken pipe would kill the process by a signal.
        _exit(caught + WriteFully(writeEnd.Get(), "x", 1));
    };
    EXPECT_EXIT(provoke(), testing::ExitedWithCode(2), "");
}
#endif

// A hang-up from start-up on waits for the mode: one that goes on without its terminal drops it, and one that takes it
// gets it then.
TEST(CrashSignals, AHangUpWaitsForTheModeToSayWhatItDoes)
{
    const auto hangUp = [](void (*decide)()) {
        InstallCrashHandlers();
        // Arrives before the decision and must not end the process yet.
        raise(SIGHUP);
        decide();
        raise(SIGHUP);
        _exit(0);
    };
    EXPECT_EXIT(hangUp(IgnoreHangUps), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(hangUp(ReleaseHangUps), testing::KilledBySignal(SIGHUP), "");
}
