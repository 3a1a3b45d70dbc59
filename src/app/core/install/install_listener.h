#pragma once

#include "base/guardchar.h"

// Whoever shows an install job. It is called on the job's thread; as it stands it shows nothing and never tries again.
//
// With k files that are not unchanged there are k + 4 steps: preparing, unpacking each of them, backing up, applying,
// and the last one, cleaning up.
class cInstallListener
{
public:
    virtual ~cInstallListener() = default;

    virtual void SetStep(int /*step*/) {}
    virtual void ShowLastStep() {}
    // Of the current step, from 0 to 100. False aborts the install.
    virtual bool OnProgress(double /*percent*/) { return true; }
    // The file is in use or protected. Blocks until the user has answered.
    virtual bool AskToTryAgain(const char* /*path*/) { return false; }
    // What the desktop's menu calls the manager.
    virtual _guardchar<char> GetManagerEntryName() { return "Software Packages management"; }
};
