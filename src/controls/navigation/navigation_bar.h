#pragma once

#include "controls/combo_box.h"
#include "controls/navigation/path_segments.h"
#include "controls/navigation/pulse_job.h"
#include "controls/progress/progress_bar.h"
#include "controls/tool_bar/tool_bar.h"

class cNavigationProvider;

enum class eNavigationState { Idle = 0, Editing = 1, Busy = 2 };

// Shows a path as a row of buttons, or in a combo box to type or pick another. Entering a path makes it busy until the
// owner, who is told with kActionPath, posts it kRequestIdle. For the GUI thread.
class cNavigationChild : public cChildElement
{
public:
    static constexpr int kHeight = 22;

    static constexpr int kActionPath = kActionFirstOwn;
    static constexpr int kRequestDone = kActionFirstOwn + 1;
    static constexpr int kRequestPulse = kActionFirstOwn + 2;
    static constexpr int kRequestIdle = kActionFirstOwn + 3;
    // Stop was pressed, and there is no provider to stop.
    static constexpr int kActionStop = kActionFirstOwn + 4;

    // The path for the owner to enter, or null when the provider has entered it.
    struct cNaviSetPathAction : cChildAction {
        explicit cNaviSetPathAction(const char* newPath) : cChildAction(kActionPath), path(newPath) {}

        _guardchar<char> path;
    };

    struct cNaviDoneAction : cChildAction {
        explicit cNaviDoneAction(int jobResult) : cChildAction(kRequestDone), result(jobResult) {}

        int result;
    };

    struct cNaviFakeProgressRecvAction : cChildAction {
        explicit cNaviFakeProgressRecvAction(double part) : cChildAction(kRequestPulse), value(part) {}

        double value;
    };

    // It is borrowed, and attaching the bar forgets it.
    void SetProvider(cNavigationProvider* provider) { m_provider = provider; }
    // Enters the path. False when the provider refuses it or is still at work.
    bool SetPath(const char* path) { return Enter(path, nullptr); }
    // Only shows it; null shows nothing.
    bool SetCurrentPath(const char* path);
    eNavigationState GetState() const { return m_state; }
    void ClearHistory();

    void SetBarColour(sColour colour, bool redraw) { m_progress.SetOverlayColour(colour, redraw); }
    void SetShowRoot(bool show);

    void SetEditButtonPicture(cPicture* picture);
    void SetEditButtonPictureOwned(std::unique_ptr<cPicture> picture);

    void InitStyle() override;
    const char* GetStringSection() const override { return "wisp::progress"; }
    bool OnAction(cChildElement* sender, cChildAction* action) override;

private:
    void AttachSegmentBar();
    void AttachStopBar();
    void RebuildSegments();

    bool Enter(_guardchar<char> path, const char* selectName);
    void EnterEditMode();
    void EnterBusyState();
    void LeaveToIdle();

    bool OnOwnAction(const cChildAction& action);
    void OnSegmentButton(int id);
    bool OnPathBoxAction(const cChildAction& action);
    void OnStop();
    void ShowPulse(double value);

    cPictureMap m_segmentPictures;
    cPictureMap m_activeSegmentPictures;
    cComboBoxChild m_pathBox;
    cProgressChild m_progress; // the parent of both tool bars
    cToolBarChild m_segmentBar;
    cToolBarChild m_stopBar;

    _guardchar<char> m_currentPath;
    cNaviSegments m_segments;
    sNaviHistory m_history;
    cNavigationProvider* m_provider = nullptr;
    eNavigationState m_state = eNavigationState::Idle;
    bool m_awaitsProvider = false;
    bool m_showRoot = true;
    cFakeNavigationProgressJob m_pulse;
};
