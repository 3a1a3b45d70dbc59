#pragma once

#include "system/threads/job.h"
#include "system/threads/progress_notify_target.h"

// Reports made-up progress, which nears 100 % without reaching it, for work of unknown length. Any thread may use it.
class cUnknownProgressFakeJob : public cJob
{
public:
    explicit cUnknownProgressFakeJob(cProgressNotifyTarget& target) : m_target(target) {}
    ~cUnknownProgressFakeJob() override { StopAndJoin(); }

    void ResetPhase() { m_reports = 0; }

private:
    int Run() override;

    cProgressNotifyTarget& m_target;
    std::atomic<int> m_reports = 0;
};
