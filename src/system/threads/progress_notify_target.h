#pragma once

// How a worker tells whoever shows its progress how far it is, and learns whether it must stop. Called on the worker's
// thread.
class cProgressNotifyTarget
{
public:
    virtual ~cProgressNotifyTarget() = default;

    // `percent` runs from 0 to 100. False means stop.
    virtual bool OnProgress(double percent) = 0;
    // A new step begins, and its progress starts from zero.
    virtual void SetStep(int /*step*/) {}
    virtual bool IsCancelled() = 0;
};
