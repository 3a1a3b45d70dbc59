#pragma once

#include "system/threads/job.h"

#include <optional>

class cNavigationChild;

// Makes up the progress of a busy navigation bar: after a while 0, then values that near 1 without reaching it, and 1
// when it is stopped. Between pulses its thread sleeps. For the GUI thread.
class cFakeNavigationProgressJob : public cJob
{
public:
    cFakeNavigationProgressJob();
    ~cFakeNavigationProgressJob() override { StopAndJoin(); }

    // Starts over when it is pulsing already.
    bool Start(cNavigationChild* target);
    void StopPulse();

private:
    int Run() override;
    void OnStopRequest() override { m_changed.Set(); }
    bool IsPulsing();
    void Step();
    void Report(double value);

    sEvent m_changed;
    // Under the job lock.
    cNavigationChild* m_target = nullptr;
    std::optional<int> m_steps;
};
