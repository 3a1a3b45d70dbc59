/*
 * Combines a background job with the display of its progress and its buttons. Start resets the
 * display and starts the thread; OnProgress reports a value, blocks during a pause and returns
 * false after a stop request. OnFinish ends the bar and posts the result. The variant for unknown
 * progress runs m_fakeJob alongside, from OnStart until OnFinish.
 */
#include "controls/progress/progress_child.h"

cStdBasicProgressChild::cStdBasicProgressChild(bool withEstimate) : m_display(withEstimate)
{
    m_unpaused.Init(0, true, true);
}

cStdBasicProgressChild::~cStdBasicProgressChild()
{
    StopAndJoin();
}

void cStdBasicProgressChild::InitStyle()
{
    cChildElement::InitStyle();
    constexpr int kBarHeight = cProgressDisplay::kBarHeight;
    AddChild(&m_display.bar, 0, 0, -1, kBarHeight);
    AddChild(&m_display.status, 0, kBarHeight, -1, -kBarHeight - 1);
    m_display.Build();
    m_pausable = false;
    m_step = 0;
}

bool cStdBasicProgressChild::Start(const char* caption)
{
    SetDoubleBuffered(true);
    m_display.Restart(caption);
    // A pause left from an earlier run would block the first report.
    ResumeIfPausable();
    return cJob::Start();
}

bool cStdBasicProgressChild::EnablePause()
{
    if (IsRunning() || std::exchange(m_pausable, true))
        return false;
    Resume();
    return true;
}

void cStdBasicProgressChild::Pause()
{
    {
        // A stop request, which wakes the job, must not come between the test and the reset.
        const cSafeCriticalSectionAccess access(JobLock());
        if (!m_pausable || IsStopRequested())
            return;
        m_unpaused.Reset();
    }
    m_display.ShowPauseButton(true);
}

void cStdBasicProgressChild::Resume()
{
    m_unpaused.Set();
    m_display.ShowPauseButton(false);
}

void cStdBasicProgressChild::ResumeIfPausable()
{
    if (m_pausable)
        Resume();
}

bool cStdBasicProgressChild::OnProgress(double percent)
{
    m_display.Report(percent);
    // A stop request also ends the wait, so it is tested afterwards.
    return m_unpaused.Wait() && !IsStopRequested();
}

void cStdBasicProgressChild::SetStep(int step)
{
    m_display.BeginStep(step);
    m_step = step;
}

void cStdBasicProgressChild::OnFinish(int result)
{
    // Blocks while the bar fills, so the result is posted after that.
    m_display.bar.EndProgress(false);
    PostAction(std::make_unique<cProgressAction>(result));
}

bool cStdBasicProgressChild::OnAction(cChildElement* sender, cChildAction* action)
{
    const std::optional<int> button = m_display.buttons.ClickedButton(sender, action);
    if (!button)
        return cChildElement::OnAction(sender, action);
    OnButton(*button);
    return true;
}

void cStdBasicProgressChild::OnButton(int id)
{
    if (id == cProgressDisplay::kPauseButton) {
        // The wait succeeds at once when nothing is paused, so one button serves both ways.
        if (m_unpaused.TryWait())
            Pause();
        else
            ResumeIfPausable();
    } else if (IsRunning() && ConfirmStop()) {
        // The request comes before the resume, so that OnProgress already finds it when a paused
        // job wakes up.
        RequestStop();
        ResumeIfPausable();
    }
}

void cStdUnknownProgressChild::SetStep(int step)
{
    cStdBasicProgressChild::SetStep(step);
    // The made-up progress starts at 0 again with each step.
    m_fakeJob.ResetPhase();
}

void cStdUnknownProgressChild::OnStart()
{
    cStdBasicProgressChild::OnStart();
    m_display.ShowStarting();
    m_fakeJob.Start();
}

void cStdUnknownProgressChild::OnFinish(int result)
{
    // It may be waiting out a pause, and a late report would bring the bar back.
    m_fakeJob.RequestStop();
    m_unpaused.Set();
    m_fakeJob.StopAndJoin();
    cStdBasicProgressChild::OnFinish(result);
}
