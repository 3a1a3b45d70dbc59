#pragma once

#include "controls/progress/progress_animation.h"
#include "raster/picture.h"
#include "toolkit/element.h"

// The progress bar: a plain rectangle while it is idle, and two gradients while it is active. Attaching it resets its
// settings. For the GUI thread, but for the operations marked otherwise.
class cProgressChild : public cChildElement
{
public:
    static constexpr int kActionSetValue = kActionFirstOwn;
    static constexpr int kActionSetOpacity = kActionFirstOwn + 1;

    struct cSetProgressRequestAction : cChildAction {
        explicit cSetProgressRequestAction(int newValue) : cChildAction(kActionSetValue), value(newValue) {}

        int value;
    };

    struct cSetOpacityRequestAction : cChildAction {
        explicit cSetOpacityRequestAction(double newOpacity) : cChildAction(kActionSetOpacity), opacity(newOpacity) {}

        double opacity;
    };

    // Values run from 0 to the range, which is at least 1.
    void SetRange(int range);

    // Any thread. Makes the bar active and moves it. Without `noWait` it lets a pending fade start first.
    void SetProgress(int value, bool noWait) { m_animation.SetValue(value, noWait); }
    // Any thread.
    void BeginProgress() { m_animation.Begin(); }
    // Any thread. Unless `immediately`, it fills the bar first and blocks for 200 ms.
    void EndProgress(bool immediately) { m_animation.End(immediately); }
    // Any thread: where the last move ended.
    int GetShownValue() const { return m_animation.GetShownValue(); }

    void SetValueDirect(int value);
    // That of the overlay colour: 0 shows the gradients, and 1 hides them.
    void SetOpacity(double opacity);
    void SetOverlayColour(sColour colour, bool redraw);
    // Of the idle bar.
    void SetFrameColour(sColour colour, bool redraw);

    void InitStyle() override;
    bool CanTakeFocus() const override { return false; }
    bool RepaintsWholeOnResize() const override { return true; }
    void OnResized() override { ComposeBar(); }
    void OnPaint(cCanvas& canvas) override;
    bool OnPaintBackground(cCanvas& canvas, const sRect& area) override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

private:
    bool HasInterior() const;
    int FilledWidth() const;
    void ComposeBar();
    void PaintBar(cCanvas& canvas, sPoint at, sColour idleFrame) const;

    int m_range = 0;
    int m_value = 0;
    double m_opacity = 1;
    sColour m_overlayColour = kWhite;
    sColour m_frameColour = kBlack;
    cPicture m_picture;
    // The gradients at the interior's height, bottom row first.
    _typebuf<unsigned int> m_filledStrip;
    _typebuf<unsigned int> m_emptyStrip;
    cProgressViewUpdateJob m_animation;
};
