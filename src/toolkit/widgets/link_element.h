#pragma once

#include "toolkit/widgets/static_element.h"

// An underlined label that posts kActionPlain when it is clicked, or when Return or space is pressed while it has the
// focus. It is a Tab stop, and frames its text while it has the focus. Its owner opens the target. For the GUI thread.
class cLinkElement : public cStaticElement
{
public:
    // The text is borrowed.
    void SetTarget(const char* target) { m_target = target; }
    const char* GetTarget() const { return m_target; }

    void InitStyle() override;
    bool CanTakeFocus() const override { return true; }
    bool IsNavigationStop() const override { return true; }
    bool TakesReturnKey() const override { return true; }
    int GetDefaultCursor() const override { return kCursorHand; }
    void OnPaint(cCanvas& canvas) override;
    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    void OnKeyDown(int key, bool shift, bool ctrl, bool alt) override;
    void OnFocusGained(bool /*ctrl*/, bool /*shift*/) override { Invalidate(); }
    void OnFocusLost(bool /*ctrl*/, bool /*shift*/) override { Invalidate(); }

private:
    void PaintFocusFrame(cCanvas& canvas);

    const char* m_target = nullptr;
};
