#pragma once

#include "controls/progress/progress_bar.h"
#include "system/threads/job.h"
#include "system/threads/progress_notify_target.h"
#include "toolkit/widgets/panel.h"
#include "toolkit/widgets/static_element.h"

// A wizard page that is also a job, and shows that job's step and progress. The steps are set on the GUI thread before
// the start, and reported on the job's. A derived class begins its destructor with StopAndJoin.
class cJobPanel : public cPanelChild, public cProgressNotifyTarget, public cJob
{
public:
    // Left for the wizard to handle.
    static constexpr int kActionJobEnded = kActionFirstOwn + 1;

    struct cJobEndAction : cChildAction {
        explicit cJobEndAction(int jobResult) : cChildAction(kActionJobEnded), result(jobResult) {}

        int result;
    };

    void SetSteps(std::vector<_guardchar<char>> texts) { m_stepTexts = std::move(texts); }

    void SetStep(int step) override;
    void ShowLastStep() { SetStep(static_cast<int>(m_stepTexts.size()) - 1); }
    bool OnProgress(double percent) override;
    bool IsCancelled() override { return IsStopRequested(); }

    void InitStyle() override;

protected:
    void OnStart() override;
    void OnFinish(int result) override { PostAction(std::make_unique<cJobEndAction>(result)); }
    // True for a step that may be one of thousands. Its text waits for the bar's next update, to spare the repaints.
    virtual bool IsBriefStep(int /*step*/) const { return false; }

private:
    void ShowStepText() { m_stepLabel.SetText(m_stepTexts[m_step].Text(), eTextAlign::Left, true); }

    cStaticElement m_stepLabel;
    cProgressChild m_bar;
    std::vector<_guardchar<char>> m_stepTexts;
    int m_step = 0;
    uint64_t m_lastUpdate = 0; // of the bar, in microseconds
};
