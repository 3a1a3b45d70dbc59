#pragma once

#include "controls/progress/progress_bar.h"
#include "controls/tool_bar/tool_bar.h"
#include "toolkit/widgets/static_element.h"

// What the progress form and the embedded progress element both show: a bar with buttons at its right end, and a status
// line. Their owner attaches the bar and the line. For the GUI thread, but for the operations marked otherwise.
class cProgressDisplay
{
public:
    static constexpr const char* kStringSection = "wisp::progress";
    static constexpr int kBarHeight = 18;
    static constexpr int kPauseButton = 0;
    static constexpr int kStopButton = 1;

    explicit cProgressDisplay(bool withEstimate) : m_withEstimate(withEstimate) {}

    // Once the bar and the status line are attached.
    void Build();
    void ShowPauseButton(bool paused);

    // Any thread, as are all below.
    void ShowStarting();
    void SetStepCaption(int step, const char* text);
    // Starts the clock. Null keeps the caption.
    void Restart(const char* caption);
    // Completes the bar, which blocks for a moment, and starts the clock under the step's caption.
    void BeginStep(int step);
    // Shows at most two reports a second, and none of 0 or less.
    void Report(double percent);

    cProgressChild bar;
    cToolBarChild buttons;
    cStaticElement status;

private:
    void SetButton(int id, int textId, int image);

    const bool m_withEstimate;

    cCriticalSection m_lock; // over all below
    _ordtree<int, _guardchar<char>> m_stepCaptions;
    _guardchar<char> m_caption;
    uint32_t m_stepStart = 0;
    std::optional<uint32_t> m_lastReport;
};
