#include "controls/progress/progress_display.h"

#include "base/text/date_time.h"
#include "controls/progress/progress_status.h"
#include "controls/theme_pictures.h"

namespace {

enum eText { kTextStop, kTextStarting, kTextWithEstimate, kTextOperation, kTextNoEstimate, kTextPause, kTextResume };

constexpr uint32_t kQuietMs = 500;

} // namespace

void cProgressDisplay::Build()
{
    bar.SetRange(kProgressRange);
    bar.AttachChild(&buttons, 0, 0, 1, kBarHeight);
    buttons.SetTransparent(true);
    buttons.SetStateImageList(kButtonNormal, &ThemePictures());
    SetButton(kStopButton, kTextStop, kImageCancel);

    status.SetBackgroundColour(ThemeColour(kColourPanel));
    status.SetFrameColour(ThemeColour(kColourPanel));
    ShowStarting();
    Restart(status.GetString(kTextOperation));
}

void cProgressDisplay::ShowPauseButton(bool paused)
{
    SetButton(kPauseButton, paused ? kTextResume : kTextPause, paused ? kImageResume : kImagePause);
}

void cProgressDisplay::SetButton(int id, int textId, int image)
{
    buttons.SetButton(id, status.GetString(textId), image);
    buttons.SetStateTextColour(kButtonNormal, kBlack);
    const int width = buttons.GetButtonsWidth();
    bar.AddChild(&buttons, -width - 1, 0, width, kBarHeight);
}

void cProgressDisplay::ShowStarting()
{
    status.SetText(status.GetString(kTextStarting), eTextAlign::Left, true);
}

void cProgressDisplay::SetStepCaption(int step, const char* text)
{
    const cSafeCriticalSectionAccess access(&m_lock);
    m_stepCaptions[step] = text;
}

void cProgressDisplay::Restart(const char* caption)
{
    const cSafeCriticalSectionAccess access(&m_lock);
    if (caption)
        m_caption = caption;
    m_stepStart = ElapsedMs();
    m_lastReport.reset();
}

void cProgressDisplay::BeginStep(int step)
{
    const char* const fallback = status.GetString(kTextOperation);
    bar.EndProgress(false);
    const cSafeCriticalSectionAccess access(&m_lock);
    const _guardchar<char>* const caption = m_stepCaptions.Find(step);
    m_caption = caption && !caption->IsNull() ? caption->text : fallback;
    m_stepStart = ElapsedMs();
}

void cProgressDisplay::Report(double percent)
{
    // Written so that it also turns NaN away.
    if (!(percent > 0))
        return;
    percent = std::min(percent, 100.0);
    _guardchar<char> caption;
    uint32_t elapsed = 0;
    {
        const cSafeCriticalSectionAccess access(&m_lock);
        const uint32_t now = ElapsedMs();
        if (m_lastReport && now - *m_lastReport <= kQuietMs)
            return;
        m_lastReport = now;
        elapsed = now - m_stepStart;
        caption = m_caption;
    }
    bar.SetProgress(ProgressValueOf(percent), false);
    const _guardchar<char> line =
        m_withEstimate ? StatusWithEstimate(status.GetString(kTextWithEstimate), caption.Text(), percent, elapsed)
                       : StatusWithoutEstimate(status.GetString(kTextNoEstimate), caption.Text(), elapsed);
    status.SetText(line.text, eTextAlign::Left, true);
}
