// The scroll bars. Both buttons sit at the far end, and each click makes one step. For the GUI thread.
#pragma once

#include "toolkit/element.h"
#include "toolkit/widgets/axis.h"

struct sScrollLayout;

// The parts of a bar that the pointer can be over.
enum class eScrollArea { None, BeforeThumb, AfterThumb, Thumb, BackButton, ForwardButton };

// What both directions share. The position lies between 0 and the maximum.
class cScrollBar : public cChildElement
{
public:
    static constexpr int kActionScrolled = kActionFirstOwn;

    struct cScrollAction : cChildAction {
        explicit cScrollAction(uint64_t to) : cChildAction(kActionScrolled), position(to) {}

        uint64_t position;
    };

    uint64_t GetPosition() const { return m_position; }
    uint64_t GetMaximum() const { return m_maximum; }
    uint32_t GetLineStep() const { return m_lineStep; }
    uint32_t GetPageStep() const { return m_pageStep; }

    // With `notify` a change posts kActionScrolled.
    void SetPosition(uint64_t position, bool notify = true);
    // Stops at both ends.
    void ScrollBy(int64_t distance) { SetPosition(Moved(m_position, distance)); }
    virtual void SetMaximum(uint64_t maximum);
    // A step of 0 is ignored.
    void SetLineStep(uint32_t step);
    void SetPageStep(uint32_t step);

    void InitStyle() override;
    bool WantsDoubleBuffer() const override { return true; }
    bool RepaintsWholeOnResize() const override { return true; }
    bool WantsArrowKeys() const override { return true; }
    void OnPaint(cCanvas& canvas) override;
    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    void OnPointerMove(int x, int y) override;
    void OnPointerLeave() override;
    void OnCaptureLost() override;
    void OnKeyDown(int key, bool shift, bool ctrl, bool alt) override;

protected:
    explicit cScrollBar(sAxis axis) : m_axis(axis) {}

    // As a click on the area does.
    void Step(eScrollArea area);

private:
    static uint64_t Moved(uint64_t position, int64_t distance);
    sScrollLayout Layout() const;
    void Press(int along);
    void Release(int along, int across);
    void Drag(int along);
    void Highlight(eScrollArea area);
    int LookOf(eScrollArea area) const;

    const sAxis m_axis;
    uint64_t m_position = 0;
    uint64_t m_maximum = 0;
    uint32_t m_lineStep = 1;
    uint32_t m_pageStep = 1;
    eScrollArea m_highlighted = eScrollArea::None;
    eScrollArea m_pressed = eScrollArea::None;
    int m_pressCoordinate = 0;
    uint64_t m_positionAtPress = 0;
};

class cHScroll : public cScrollBar
{
public:
    using cHScrollAction = cScrollAction;

    cHScroll() : cScrollBar(kHorizontalAxis) {}

    // Ignores 0.
    void SetMaximum(uint64_t maximum) override;
    void LineLeft() { Step(eScrollArea::BackButton); }
    void LineRight() { Step(eScrollArea::ForwardButton); }
    void PageLeft() { Step(eScrollArea::BeforeThumb); }
    void PageRight() { Step(eScrollArea::AfterThumb); }
};

class cVScroll : public cScrollBar
{
public:
    using cVScrollAction = cScrollAction;

    cVScroll() : cScrollBar(kVerticalAxis) {}

    void LineUp() { Step(eScrollArea::BackButton); }
    void LineDown() { Step(eScrollArea::ForwardButton); }
    void PageUp() { Step(eScrollArea::BeforeThumb); }
    void PageDown() { Step(eScrollArea::AfterThumb); }
};
