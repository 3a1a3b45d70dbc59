// Elements for a form to embed, which are also the job whose progress they show.
#pragma once

#include "controls/progress/fake_progress_job.h"
#include "controls/progress/progress_display.h"

// A derived class supplies Run, and begins its destructor with StopAndJoin. A paused job waits in OnProgress. The
// job's hooks and reports are for its own thread, and the rest for the GUI thread.
class cStdBasicProgressChild : public cChildElement, public cJob, public cProgressNotifyTarget
{
public:
    // Left for the parent to handle.
    static constexpr int kActionFinished = kActionFirstOwn;

    struct cProgressAction : cChildAction {
        explicit cProgressAction(int jobResult) : cChildAction(kActionFinished), result(jobResult) {}

        int result;
    };

    explicit cStdBasicProgressChild(bool withEstimate = true);
    ~cStdBasicProgressChild() override;

    // A null caption keeps the last one.
    bool Start(const char* caption);
    // Adds the Pause button. False while the job runs, or when it is there already.
    bool EnablePause();
    void Pause();
    void Resume();
    void ResumeIfPausable();
    // Asked when the Stop button is pressed.
    virtual bool ConfirmStop() { return true; }

    void SetStepCaption(int step, const char* text) { m_display.SetStepCaption(step, text); }
    int GetStep() const { return m_step; }
    bool OnProgress(double percent) override;
    void SetStep(int step) override;
    bool IsCancelled() override { return IsStopRequested(); }

    void InitStyle() override;
    const char* GetStringSection() const override { return cProgressDisplay::kStringSection; }
    bool OnAction(cChildElement* sender, cChildAction* action) override;
    bool OnCloseQuery() override { return !IsRunning(); }

protected:
    void OnStart() override { m_step = 0; }
    void OnFinish(int result) override;
    void OnStopRequest() override { m_unpaused.Set(); }

    cProgressDisplay m_display;
    sEvent m_unpaused;

private:
    void OnButton(int id);

    std::atomic<int> m_step = 0;
    bool m_pausable = false;
};

// For work of unknown length: the bar moves by itself, and there is no estimate.
class cStdUnknownProgressChild : public cStdBasicProgressChild
{
public:
    cStdUnknownProgressChild() : cStdBasicProgressChild(false) {}

    void SetStep(int step) override;

protected:
    void OnStart() override;
    void OnFinish(int result) override;

private:
    cUnknownProgressFakeJob m_fakeJob{*this};
};
