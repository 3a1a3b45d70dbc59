#pragma once

#include "app/wizard/job_panel.h"

#include <atomic>

class cInstallContext;

// The page that runs the install job. It asks its parent about files that are in use.
class cInstallerJobPanel : public cJobPanel
{
public:
    ~cInstallerJobPanel() override { StopAndJoin(); }

    // Until the job has ended, the context is the job's alone. When it doesn't start, the job result says so.
    bool StartInstall(cInstallContext& context);
    // The install can be stopped while it prepares and unpacks; once it replaces files, it runs to its end.
    bool CanStop() const { return m_stop == eStop::Open; }
    // On the GUI thread. False when the install is past stopping.
    bool TryStop();
    // Sent once the install can no longer be stopped.
    static constexpr int kActionStopsNoMore = kActionFirstOwn + 2;

    void SetStep(int step) override;

    const char* GetStringSection() const override { return "zera::instp"; }

private:
    int Run() override;
    bool IsBriefStep(int step) const override { return step > 0 && step <= m_filesToUnpack; }

    enum class eStop { Open, Requested, Closed };

    cInstallContext* m_context = nullptr;
    int m_filesToUnpack = 0;
    // Either the user's stop or the job's first step past unpacking takes it out of Open.
    std::atomic<eStop> m_stop = eStop::Open;
};
