// From a native window's events to its hooks. A hook may delete the window, so nothing follows one.
#include "x11/native_window.h"

#include "x11/canvas/context.h"
#include "x11/canvas/region.h"
#include "x11/clipboard.h"
#include "x11/event_loop.h"
#include "x11/window_requests.h"

namespace {

constexpr unsigned kWheelUp = Button4;
constexpr unsigned kWheelDown = Button5;

template <typename ExposeEvent>
sRect AreaOf(const ExposeEvent& event)
{
    return {event.x, event.y, event.width, event.height};
}

bool IsMotionNext(Window window)
{
    if (XEventsQueued(MainDisplay(), QueuedAfterReading) == 0)
        return false;
    XEvent next;
    XPeekEvent(MainDisplay(), &next);
    return next.type == MotionNotify && next.xmotion.window == window;
}

} // namespace

bool cXWnd::HandleEvent(XEvent& event)
{
    switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
        HandleButton(event.xbutton);
        break;
    case MotionNotify:
        HandleMotion(event);
        break;
    case EnterNotify:
        OnMouseEnter(event);
        break;
    case LeaveNotify:
        OnMouseLeave(event);
        break;
    case FocusIn:
    case FocusOut:
        HandleFocus(event);
        break;
    case VisibilityNotify:
        TakeFocusFromOwner();
        break;
    case Expose:
        Repaint({AreaOf(event.xexpose)});
        break;
    case GraphicsExpose:
        Repaint({AreaOf(event.xgraphicsexpose)});
        break;
    case ConfigureNotify:
        m_width = event.xconfigure.width;
        m_height = event.xconfigure.height;
        OnResize(m_width, m_height);
        break;
    case SelectionRequest:
        AnswerSelectionRequest(event.xselectionrequest);
        break;
    case ClientMessage:
        return !HandleCloseRequest(event.xclient);
    case DestroyNotify:
        // Another client has destroyed the window; there is no refusing that.
        if (!event.xany.send_event)
            OnClose();
        return event.xany.send_event;
    }
    return true;
}

void cXWnd::HandleRequest(const sWindowRequest& request)
{
    if (request.code == eRequestCode::Repaint)
        Repaint(request.areas);
}

void cXWnd::HandleButton(const XButtonEvent& event)
{
    if (IsDisabled())
        return;
    const bool pressed = event.type == ButtonPress;
    const bool control = event.state & ControlMask;
    const bool shift = event.state & ShiftMask;
    if (event.button == Button1)
        pressed ? OnLeftDown(event.x, event.y, control, shift) : OnLeftUp(event.x, event.y, control, shift);
    else if (event.button == Button3)
        pressed ? OnRightDown(event.x, event.y, control, shift) : OnRightUp(event.x, event.y, control, shift);
    else if (pressed && (event.button == kWheelUp || event.button == kWheelDown))
        OnWheel(event.x, event.y, event.button == kWheelUp, control);
}

void cXWnd::HandleMotion(XEvent& event)
{
    if (IsDisabled())
        return;
    while (IsMotionNext(m_window))
        XNextEvent(MainDisplay(), &event);
    OnMouseMove(event.xmotion.x, event.xmotion.y);
}

void cXWnd::HandleFocus(const XEvent& event)
{
    const int mode = event.xfocus.mode;
    inputContext.SetFocused(event.type == FocusIn);
    if (event.type == FocusOut) {
        if (mode == NotifyNormal || mode == NotifyGrab)
            OnFocusOut(event);
    } else if (IsDisabled()) {
        if (cXWnd* child = InnermostModalChild())
            child->Activate();
    } else if (mode == NotifyNormal || mode == NotifyUngrab) {
        OnFocusIn(event);
    }
}

// The end of the chain of modal children, which takes the input: a form that has stepped aside for its question, and
// so is off the screen, has the question as its own modal child.
cXWnd* cXWnd::InnermostModalChild() const
{
    cXWnd* child = FindLiveWindow(m_modalChild);
    while (child && child->IsDisabled()) {
        cXWnd* const next = FindLiveWindow(child->m_modalChild);
        if (!next)
            break;
        child = next;
    }
    return child;
}

// When one dialog follows another, the owner may get the focus before it can pass it on to the new one.
void cXWnd::TakeFocusFromOwner()
{
    Window focused = kXNone;
    int revertTo = 0;
    XGetInputFocus(MainDisplay(), &focused, &revertTo);
    if (const cXWnd* owner = FindLiveWindow(focused); owner && owner->m_modalChild == m_window)
        TakeInputFocus();
}

bool cXWnd::HandleCloseRequest(const XClientMessageEvent& message)
{
    // Xlib widens the message's 32-bit words with their sign.
    const auto firstWord = static_cast<uint32_t>(message.data.l[0]);
    return !IsDisabled() && firstWord == m_deleteWindowAtom && OnClose();
}

// One paint serves all that is exposed or invalidated by now.
void cXWnd::Repaint(std::vector<sRect> areas)
{
    for (XEvent event; XCheckTypedWindowEvent(MainDisplay(), m_window, Expose, &event);)
        areas.push_back(AreaOf(event.xexpose));
    cXRegion region;
    for (const auto& list : {areas, TakeRepaintAreas(m_window)})
        for (const sRect& area : list)
            region.Add(area);
    if (region.IsEmpty())
        return;
    if (const cXContext context(m_window); context.Get())
        Paint(region.Get(), context.Get(), region.Bounds());
}
