/*
 * Shows a modal form that runs its own job and ends with that job's result. Creating the form
 * builds the display and then starts the job. The job's end posts the result as an action, and
 * handling that action ends the modal run. While the job runs, Stop and closing only request a
 * stop.
 */
#include "controls/dialogs/progress_form.h"

namespace {

constexpr sSize kFormSize{600, 106};
constexpr int kMargin = 5;
constexpr int kStatusTop = 20;
constexpr int kStatusHeight = 16;

} // namespace

int RunProgressForm(cChildElement* owner, std::unique_ptr<cStdBasicProgressForm> form, const char* title)
{
    return owner && form ? owner->RunModal(title, kFormSize.width, kFormSize.height, std::move(form), false) : 0;
}

int cStdBasicProgressForm::RunModalOver(cChildElement* owner, const char* title)
{
    return owner ? RunProgressForm(owner, std::unique_ptr<cStdBasicProgressForm>(this), title) : 0;
}

void cStdBasicProgressForm::OnCreate()
{
    cCustomForm::OnCreate();
    InitStyle();
    cPanelChild& panel = *GetClientPanel();
    const int width = panel.GetClientRect().width - 2 * kMargin;
    panel.AttachChild(&m_display.bar, kMargin, 0, width, cProgressDisplay::kBarHeight);
    panel.AttachChild(&m_display.status, kMargin, kStatusTop, width, kStatusHeight);
    m_display.Build();
    // Last, because the job may report to the display as soon as it runs.
    if (!Start())
        PostResult(kExceptionResult);
}

bool cStdBasicProgressForm::OnProgress(double percent)
{
    m_display.Report(percent);
    return !IsStopRequested();
}

void cStdBasicProgressForm::PostResult(int result)
{
    // Set before the action is posted, so that a close in between cannot end the form with 0.
    m_resultPosted = true;
    PostAction(std::make_unique<cProgressAction>(result));
}

bool cStdBasicProgressForm::OnAction(cChildElement* sender, cChildAction* action)
{
    if (sender == this && action->code == kActionFinished)
        EndModal(static_cast<cProgressAction*>(action)->result);
    else if (m_display.buttons.ClickedButton(sender, action) == cProgressDisplay::kStopButton)
        OnCancel();
    else
        return cCustomForm::OnAction(sender, action);
    return true;
}

bool cStdBasicProgressForm::OnCloseQuery()
{
    if (IsRunning()) {
        RequestStop();
        return false;
    }
    // A result that is on its way must not be replaced by 0.
    return !m_resultPosted;
}

bool cStdBasicProgressForm::OnCancel()
{
    // The qualified call bypasses an override of OnCloseQuery in a derived class.
    if (cStdBasicProgressForm::OnCloseQuery())
        EndModal(0);
    return true;
}

void cStdUnknownProgressForm::OnFinish(int result)
{
    // Joined first, so that the fake job makes no report after the result is posted.
    m_fakeJob.StopAndJoin();
    cStdBasicProgressForm::OnFinish(result);
}
