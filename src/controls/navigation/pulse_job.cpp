#include "controls/navigation/pulse_job.h"

#include "controls/navigation/navigation_bar.h"

#include <cmath>
#include <numbers>

namespace {

constexpr unsigned kStepMs = 200;
constexpr double kPhasePerStep = 0.05;
// A navigation that ends within these shows no progress.
constexpr int kSilentSteps = 5;

} // namespace

cFakeNavigationProgressJob::cFakeNavigationProgressJob()
{
    m_changed.Init(0, false, false);
}

bool cFakeNavigationProgressJob::Start(cNavigationChild* target)
{
    {
        const cSafeCriticalSectionAccess access(JobLock());
        m_target = target;
        m_steps = 0;
    }
    m_changed.Set();
    return IsRunning() || cJob::Start();
}

void cFakeNavigationProgressJob::StopPulse()
{
    const cSafeCriticalSectionAccess access(JobLock());
    m_steps.reset();
    Report(1);
}

int cFakeNavigationProgressJob::Run()
{
    while (!IsStopRequested()) {
        if (!IsPulsing())
            m_changed.Wait();
        else if (m_changed.WaitFor(kStepMs) == sEvent::kTimedOut)
            Step();
    }
    return 0;
}

bool cFakeNavigationProgressJob::IsPulsing()
{
    const cSafeCriticalSectionAccess access(JobLock());
    return m_steps.has_value();
}

// Reports under the lock, so that no value follows the final one.
void cFakeNavigationProgressJob::Step()
{
    const cSafeCriticalSectionAccess access(JobLock());
    if (!m_steps)
        return;
    if (const int shownSteps = (*m_steps)++ - kSilentSteps; shownSteps >= 0)
        Report(2 / std::numbers::pi * std::atan(shownSteps * kPhasePerStep));
}

void cFakeNavigationProgressJob::Report(double value)
{
    if (m_target)
        m_target->PostRequest(std::make_unique<cNavigationChild::cNaviFakeProgressRecvAction>(value));
}
