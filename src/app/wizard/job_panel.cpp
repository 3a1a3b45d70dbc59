#include "app/wizard/job_panel.h"

#include "app/look/colours.h"
#include "base/text/date_time.h"

namespace {

constexpr int kBarRange = 100;
constexpr uint64_t kUpdateIntervalUs = 100'000;

} // namespace

void cJobPanel::InitStyle()
{
    cPanelChild::InitStyle();
    SetColours(kWhite, kWhite);
    AddChild(&m_stepLabel, 20, 50, -41, 18);
    m_stepLabel.SetColours(kFormText, kWhite, kWhite);
    AddChild(&m_bar, 20, 80, -41, 22);
    m_bar.SetRange(kBarRange);
}

void cJobPanel::OnStart()
{
    m_lastUpdate = NowMicroseconds();
    m_step = 0;
    SetStep(0);
}

void cJobPanel::SetStep(int step)
{
    if (step >= 0 && step < std::ssize(m_stepTexts)) {
        m_step = step;
        if (!IsBriefStep(step))
            ShowStepText();
    }
    OnProgress(0);
}

bool cJobPanel::OnProgress(double percent)
{
    if (const uint64_t now = NowMicroseconds(); now - m_lastUpdate > kUpdateIntervalUs) {
        const double value = m_stepTexts.empty() ? percent + 0.5 : (m_step * 100.0 + percent) / m_stepTexts.size();
        // The job must not wait for the bar's animation.
        m_bar.SetProgress(static_cast<int>(value), true);
        if (IsBriefStep(m_step))
            ShowStepText();
        m_lastUpdate = now;
    }
    return !IsStopRequested();
}
