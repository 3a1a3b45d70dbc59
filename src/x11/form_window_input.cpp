// A form's window: events on their way to the form.
#include "x11/form_window.h"

#include "base/guardchar.h"
#include "toolkit/element.h"
#include "x11/event_loop.h"
#include "xwin/input_codes.h"

#include <vector>

namespace {

bool IsAltKey(int key)
{
    return key == kKeyLeftAlt || key == kKeyRightAlt;
}

// The units of a text's first character; none when that is a control character.
std::vector<unsigned short> FirstCharacter(const std::string& text)
{
    const auto wide = WideFromUtf8(text.c_str());
    const unsigned short* const units = wide.Text();
    if (units[0] < ' ')
        return {};
    const bool pair = units[0] >= 0xD800 && units[0] < 0xDC00 && units[1] != 0;
    return {units, units + (pair ? 2 : 1)};
}

} // namespace

bool cXTranslator::HandleEvent(XEvent& event)
{
    if (m_form && event.type == KeyPress)
        OnKeyPress(event.xkey);
    else if (m_form && event.type == KeyRelease)
        OnKeyRelease(event.xkey);
    else
        return cXWnd::HandleEvent(event);
    return true;
}

void cXTranslator::OnKeyPress(XKeyEvent& event)
{
    if (IsDisabled())
        return;
    const std::string text = inputContext.TextOf(event);
    const int key = KeyCodeOf(event);
    const bool shift = event.state & ShiftMask;
    const bool control = event.state & ControlMask;
    const bool alt = event.state & Mod1Mask;
    if (IsAltKey(key))
        m_altState = eAltState::Alone;
    else if (alt)
        m_altState = eAltState::Combined;

    m_form->KeyDown(key, shift, control, alt);
    if (control || key == kKeyDelete)
        return;
    // Any of these calls may delete this window.
    for (const unsigned short unit : FirstCharacter(text))
        if (FindLiveWindow(event.window))
            m_form->CharInput(unit, shift, control, alt);
}

void cXTranslator::OnKeyRelease(XKeyEvent& event)
{
    if (m_altState != eAltState::Alone || !IsAltKey(KeyCodeOf(event)))
        return;
    m_altState = eAltState::Idle;
    m_form->OnAltKey();
}

void cXTranslator::PassButton(int x, int y, int button, bool pressed, bool control, bool shift)
{
    if (m_form)
        m_form->PointerButton(Units().ToLogical(x), Units().ToLogical(y), button, pressed, control, shift);
}

void cXTranslator::OnLeftDown(int x, int y, bool control, bool shift)
{
    const Window id = GetId();
    PassButton(x, y, kLeftButton, true, control, shift);
    if (FindLiveWindow(id) && m_form)
        m_form->FocusAt(Units().ToLogical(x), Units().ToLogical(y), kLeftButton, control, shift);
}

void cXTranslator::OnLeftUp(int x, int y, bool control, bool shift)
{
    PassButton(x, y, kLeftButton, false, control, shift);
}

void cXTranslator::OnRightDown(int x, int y, bool control, bool shift)
{
    PassButton(x, y, kRightButton, true, control, shift);
}

void cXTranslator::OnRightUp(int x, int y, bool control, bool shift)
{
    PassButton(x, y, kRightButton, false, control, shift);
}

void cXTranslator::OnWheel(int x, int y, bool up, bool control)
{
    // Control turns the wheel sideways.
    if (m_form)
        m_form->PointerWheel(Units().ToLogical(x), Units().ToLogical(y), up, control, 1);
}

void cXTranslator::OnMouseMove(int x, int y)
{
    if (m_form)
        m_form->PointerMove(Units().ToLogical(x), Units().ToLogical(y));
}

void cXTranslator::OnMouseLeave(const XEvent&)
{
    if (m_form)
        m_form->SetHoverElement(nullptr);
}

void cXTranslator::OnFocusIn(const XEvent&)
{
    if (m_form)
        m_form->RestoreFocus();
}

void cXTranslator::OnFocusOut(const XEvent&)
{
    if (m_form)
        m_form->SaveFocus();
}

void cXTranslator::OnResize(int width, int height)
{
    if (m_form)
        m_form->SetSize(Units().ToLogical(width), Units().ToLogical(height), false);
}

bool cXTranslator::OnClose()
{
    return !m_form || m_form->QueryCanClose();
}

// A disabled window never sees the button release that would end a capture.
void cXTranslator::OnModalChildOpening()
{
    if (m_form)
        m_form->CancelCapture();
}
