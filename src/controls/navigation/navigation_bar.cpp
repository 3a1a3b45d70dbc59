#include "controls/navigation/navigation_bar.h"

#include "controls/navigation/navigation_provider.h"
#include "controls/theme_pictures.h"
#include "system/files/paths.h"

#include <climits>

namespace {

constexpr int kProgressRange = 1000;
constexpr int kTextStop = 0;

constexpr int kStopButton = 1;
// The buttons after it have the ids of their segments.
constexpr int kEditButton = 0;
enum eSegmentPicture { kEditPicture, kArrowPicture };

} // namespace

void cNavigationChild::InitStyle()
{
    cChildElement::InitStyle();
    m_provider = nullptr;
    m_state = eNavigationState::Idle;
    m_awaitsProvider = false;
    m_showRoot = true;
    m_history = {};
    SetMinSize(0, kHeight);
    SetMaxSize(INT_MAX, kHeight);

    AddChild(&m_pathBox, 0, 0, -1, -1);
    m_pathBox.Hide(true);
    AddChild(&m_progress, 0, 0, -1, -1);
    m_progress.SetRange(kProgressRange);
    AttachSegmentBar();
    AttachStopBar();
}

void cNavigationChild::AttachSegmentBar()
{
    m_segmentPictures.SetPicture(kEditPicture, ThemeImage(kImageFolder));
    m_segmentPictures.SetPicture(kArrowPicture, ThemeImage(kImagePathArrow));
    m_activeSegmentPictures.SetPicture(kEditPicture, ThemeImage(kImageFolder));
    m_activeSegmentPictures.SetPicture(kArrowPicture, ThemeImage(kImagePathArrowHover));
    m_progress.AddChild(&m_segmentBar, 0, 0, -1, -1);
    m_segmentBar.SetTransparent(true);
    m_segmentBar.SetStateImageList(kButtonNormal, &m_segmentPictures);
    m_segmentBar.SetStateImageList(kButtonFocused, &m_activeSegmentPictures);
    m_segmentBar.SetOverflowMode(eOverflowMode::Split);
    m_segmentBar.SetOverflowSplit(kEditButton + 1);
}

void cNavigationChild::AttachStopBar()
{
    m_progress.AttachChild(&m_stopBar, 0, 0, 1, kHeight);
    m_stopBar.SetTransparent(true);
    m_stopBar.SetStateImageList(kButtonNormal, &ThemePictures());
    m_stopBar.SetButton(kStopButton, GetString(kTextStop), kImageCancel);
    const int width = m_stopBar.GetButtonsWidth();
    m_progress.AddChild(&m_stopBar, -width - 1, 0, width, kHeight);
    m_stopBar.Hide(false);
}

bool cNavigationChild::SetCurrentPath(const char* path)
{
    m_currentPath = path;
    if (path)
        m_history.Add(m_currentPath.text);
    RebuildSegments();
    return true;
}

void cNavigationChild::RebuildSegments()
{
    m_segmentBar.RemoveAllButtons(true);
    m_segments = SplitIntoSegments(m_currentPath.View(), m_showRoot);
    if (m_currentPath.IsNull())
        return;
    m_segmentBar.SetButton(kEditButton, "", kEditPicture);
    for (const auto& [id, segment] : m_segments)
        m_segmentBar.SetButton(id, segment.name.text, kArrowPicture);
    Invalidate();
}

void cNavigationChild::ClearHistory()
{
    m_pathBox.DeleteAllItems();
    m_history = {};
}

void cNavigationChild::SetShowRoot(bool show)
{
    m_showRoot = show;
    RebuildSegments();
}

void cNavigationChild::SetEditButtonPicture(cPicture* picture)
{
    // The buttons borrow the picture that this may delete.
    m_segmentBar.RemoveAllButtons(false);
    m_activeSegmentPictures.SetPicture(kEditPicture, picture);
    m_segmentPictures.SetPicture(kEditPicture, picture);
    RebuildSegments();
}

void cNavigationChild::SetEditButtonPictureOwned(std::unique_ptr<cPicture> picture)
{
    SetEditButtonPicture(picture.get());
    m_segmentPictures.OwnPicture(kEditPicture, picture.release());
}

// Takes a copy of the path, which may belong to a segment.
bool cNavigationChild::Enter(_guardchar<char> path, const char* selectName)
{
    if (!m_provider)
        PostAction(std::make_unique<cNaviSetPathAction>(path.text));
    else if (m_awaitsProvider || !m_provider->CanNavigate(path.text) ||
             !m_provider->Navigate(this, path.text, selectName))
        return false;
    m_awaitsProvider = m_provider != nullptr;
    SetCurrentPath(path.text);
    EnterBusyState();
    return true;
}

void cNavigationChild::EnterEditMode()
{
    m_state = eNavigationState::Editing;
    m_progress.Hide(false);
    m_pathBox.DeleteAllItems();
    int id = 0;
    for (const _guardchar<char>& path : m_history.paths)
        m_pathBox.SetItem(id++, path.text, 0, 0);
    if (!m_currentPath.IsNull())
        m_pathBox.Select(0, false);
    m_pathBox.Show(true);
    m_pathBox.Focus();
}

void cNavigationChild::EnterBusyState()
{
    m_state = eNavigationState::Busy;
    m_progress.Show(false);
    m_progress.AddChild(&m_segmentBar, 0, 0, -m_stopBar.GetWidth() - 1, -1);
    m_stopBar.Show(true);
    m_pathBox.Hide(true);
    m_segmentBar.Disable(true);
    m_pulse.Start(this);
}

void cNavigationChild::LeaveToIdle()
{
    m_state = eNavigationState::Idle;
    m_pulse.StopPulse();
    m_pathBox.Hide(false);
    m_segmentBar.Enable();
    m_stopBar.Hide(true);
    m_progress.AddChild(&m_segmentBar, 0, 0, -1, -1);
    m_progress.Show(true);
}

bool cNavigationChild::OnAction(cChildElement* sender, cChildAction* action)
{
    if (m_stopBar.ClickedButton(sender, action))
        OnStop();
    else if (const std::optional<int> button = m_segmentBar.ClickedButton(sender, action))
        OnSegmentButton(*button);
    else if (sender == &m_segmentBar && action->code == cToolBarChild::kActionBarPressed)
        EnterEditMode();
    else if (!(sender == this && OnOwnAction(*action)) && !(sender == &m_pathBox && OnPathBoxAction(*action)))
        return cChildElement::OnAction(sender, action);
    return true;
}

void cNavigationChild::OnStop()
{
    if (m_provider)
        m_provider->RequestStop();
    else
        PostCode(kActionStop);
}

bool cNavigationChild::OnOwnAction(const cChildAction& action)
{
    switch (action.code) {
    case kRequestDone:
        // The job reports just before it ends, and would refuse the next path until then.
        if (m_provider)
            m_provider->WaitForEnd(cJob::kStopWaitMs);
        m_awaitsProvider = false;
        PostAction(std::make_unique<cNaviSetPathAction>(nullptr));
        return true;
    case kRequestPulse:
        ShowPulse(static_cast<const cNaviFakeProgressRecvAction&>(action).value);
        return true;
    case kRequestIdle:
        // The owner's answer may have been overtaken by the next path.
        if (!m_awaitsProvider)
            LeaveToIdle();
        return true;
    default:
        return false;
    }
}

void cNavigationChild::ShowPulse(double value)
{
    if (value == 1)
        m_progress.EndProgress(false);
    else if (m_state == eNavigationState::Busy && value == 0)
        m_progress.BeginProgress();
    else if (m_state == eNavigationState::Busy)
        m_progress.SetProgress(static_cast<int>(value * kProgressRange), false);
}

void cNavigationChild::OnSegmentButton(int id)
{
    if (id == kEditButton) {
        EnterEditMode();
    } else if (const sNaviSegment* const segment = m_segments.Find(id)) {
        // Going up selects the entry that one came from.
        const sNaviSegment* const below = m_segments.Find(id + 1);
        Enter(segment->path, below ? below->name.text : nullptr);
    }
}

bool cNavigationChild::OnPathBoxAction(const cChildAction& action)
{
    switch (action.code) {
    case cComboBoxChild::kActionSelected:
        if (_guardchar<char> path = m_pathBox.GetCaption(); !path.IsEmpty()) {
            NormalizePath(path.text);
            Enter(std::move(path), nullptr);
        }
        return true;
    case cComboBoxChild::kActionEscape:
        LeaveToIdle();
        return true;
    default:
        return false;
    }
}
