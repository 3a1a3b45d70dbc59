#pragma once

#include "app/wizard/job_panel.h"

class cInstallContext;

// The page that runs the install job. It asks its parent about files that are in use.
class cInstallerJobPanel : public cJobPanel
{
public:
    ~cInstallerJobPanel() override { StopAndJoin(); }

    // Until the job has ended, the context is the job's alone. When it doesn't start, the job result says so.
    bool StartInstall(cInstallContext& context);

    const char* GetStringSection() const override { return "zera::instp"; }

private:
    int Run() override;
    bool IsBriefStep(int step) const override { return step > 0 && step <= m_filesToUnpack; }

    cInstallContext* m_context = nullptr;
    int m_filesToUnpack = 0;
};
