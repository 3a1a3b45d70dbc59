#include "toolkit/widgets/gen_button.h"

#include "toolkit/widgets/setting.h"

void cGenButtonChild::InitStyle()
{
    cChildElement::InitStyle();
    m_hovered = m_pressed = m_locked = false;
}

void cGenButtonChild::SetLocked(bool locked, bool redraw)
{
    if (!ChangeSetting(m_locked, locked))
        return;
    if (locked)
        CancelCapture();
    if (redraw)
        Invalidate();
}

void cGenButtonChild::OnPointerButton(int x, int y, int button, bool pressed, bool /*ctrl*/, bool /*shift*/)
{
    if (button != kLeftButton || m_locked || !IsEnabled() || (!pressed && !m_pressed))
        return;
    m_pressed = pressed;
    Invalidate();
    if (pressed) {
        CapturePointer(false);
        return;
    }
    ReleasePointer();
    if (ContainsPoint(x, y))
        PostAction();
}

void cGenButtonChild::OnCaptureLost()
{
    m_pressed = false;
    Invalidate();
}

void cGenButtonChild::OnKeyDown(int key, bool /*shift*/, bool /*ctrl*/, bool /*alt*/)
{
    if ((key == kKeyEnter || key == kKeySpace) && !m_locked && IsEnabled())
        PostAction();
}

void cGenButtonChild::OnPointerEnter()
{
    cChildElement::OnPointerEnter();
    m_hovered = true;
    InvalidateIfEnabled();
}

void cGenButtonChild::OnPointerLeave()
{
    cChildElement::OnPointerLeave();
    m_hovered = false;
    InvalidateIfEnabled();
}

void cGenButtonChild::OnFocusGained(bool /*ctrl*/, bool /*shift*/)
{
    InvalidateIfEnabled();
}

void cGenButtonChild::OnFocusLost(bool /*ctrl*/, bool /*shift*/)
{
    InvalidateIfEnabled();
}

void cGenButtonChild::InvalidateIfEnabled()
{
    if (IsEnabled())
        Invalidate();
}
