#pragma once

#include "toolkit/element.h"

// A button's behaviour without a look: a derived class paints itself from the three flags. A click, Enter or Space
// posts kActionPlain. For the GUI thread.
class cGenButtonChild : public cChildElement
{
public:
    bool IsHovered() const { return m_hovered; }
    bool IsPressed() const { return m_pressed; }
    bool IsLocked() const { return m_locked; }
    // A locked button ignores presses and keys.
    void SetLocked(bool locked, bool redraw);

    void InitStyle() override;
    bool IsNavigationStop() const override { return true; }
    bool TakesReturnKey() const override { return !m_locked; }
    bool RepaintsWholeOnResize() const override { return true; }

    void OnPointerButton(int x, int y, int button, bool pressed, bool ctrl, bool shift) override;
    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnCaptureLost() override;
    void OnKeyDown(int key, bool shift, bool ctrl, bool alt) override;
    void OnFocusGained(bool ctrl, bool shift) override;
    void OnFocusLost(bool ctrl, bool shift) override;

private:
    void InvalidateIfEnabled();

    bool m_hovered = false;
    bool m_pressed = false;
    bool m_locked = false;
};
