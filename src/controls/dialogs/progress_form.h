// Modal forms that are also the job whose progress they show.
#pragma once

#include "controls/progress/fake_progress_job.h"
#include "controls/progress/progress_display.h"
#include "toolkit/widgets/custom_form.h"

// A derived class supplies Run, and begins its destructor with StopAndJoin. The job starts when the form is created,
// and its result ends the form; Stop, Escape and the close button only ask it to stop.
class cStdBasicProgressForm : public cCustomForm, public cJob, public cProgressNotifyTarget
{
public:
    static constexpr int kActionFinished = kActionInit + 1;

    struct cProgressAction : cChildAction {
        explicit cProgressAction(int jobResult) : cChildAction(kActionFinished), result(jobResult) {}

        int result;
    };

    explicit cStdBasicProgressForm(bool withEstimate = true) : m_display(withEstimate) {}
    ~cStdBasicProgressForm() override { StopAndJoin(); }

    // RunProgressForm for a form made with new, which this deletes unless the owner is null.
    int RunModalOver(cChildElement* owner, const char* title);

    // Any thread, as are the next four. A step without a caption is called "Operation".
    void SetStepCaption(int step, const char* text) { m_display.SetStepCaption(step, text); }
    bool OnProgress(double percent) override;
    void SetStep(int step) override { m_display.BeginStep(step); }
    bool IsCancelled() override { return IsStopRequested(); }
    virtual void PostResult(int result);

    void OnCreate() override;
    const char* GetStringSection() const override { return cProgressDisplay::kStringSection; }
    bool OnAction(cChildElement* sender, cChildAction* action) override;
    bool OnCloseQuery() override;
    bool OnCancel() override;

protected:
    void OnFinish(int result) override { PostResult(result); }

private:
    cProgressDisplay m_display;
    std::atomic<bool> m_resultPosted = false;
};

// For work of unknown length: the bar moves by itself, and there is no estimate.
class cStdUnknownProgressForm : public cStdBasicProgressForm
{
public:
    cStdUnknownProgressForm() : cStdBasicProgressForm(false) {}

protected:
    void OnStart() override { m_fakeJob.Start(); }
    void OnFinish(int result) override;

private:
    cUnknownProgressFakeJob m_fakeJob{*this};
};

// Gives the job's result: -1 when it threw, or could not be started or shown. Without an owner or a form it gives 0.
int RunProgressForm(cChildElement* owner, std::unique_ptr<cStdBasicProgressForm> form, const char* title);
