// The life of a native window, and what it tells the window manager.
#include "x11/native_window.h"

#include "x11/event_loop.h"
#include "x11/window_requests.h"
#include "xwin/window_request_target.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr long kSelectedEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |
                                 LeaveWindowMask | PointerMotionMask | Button1MotionMask | Button2MotionMask |
                                 ExposureMask | VisibilityChangeMask | StructureNotifyMask | FocusChangeMask;

// The server refuses a side of 0, and tells so only later.
unsigned SideOf(int length)
{
    return std::max(length, 1);
}

// An owner may have stepped aside, as a form does while its question is asked and its report shown. The window manager
// keeps a dialog above its owner and gives it the focus only where it knows that owner, so it is told of the nearest
// one on screen.
const cXWnd* OwnerOnScreen(const cXWnd* owner)
{
    const cXWnd* shown = owner;
    while (shown && !shown->IsOnScreen())
        shown = FindLiveWindow(shown->GetOwnerId());
    return shown ? shown : owner;
}

} // namespace

cXWnd::~cXWnd()
{
    cXWnd::Destroy();
    SetIcon({});
}

bool cXWnd::CreateTopLevelWindow(cXWnd* owner, const char* title, const sRect& place, bool resizable)
{
    if (!CreateUnmapped(place, false, resizable))
        return false;
    m_owner = owner ? owner->GetId() : kXNone;
    if (owner)
        XSetTransientForHint(MainDisplay(), m_window, OwnerOnScreen(owner)->GetId());
    SetTitle(title);
    PublishIcon();
    Show();
    return true;
}

bool cXWnd::CreatePopupWindow(const sRect& place)
{
    if (!CreateUnmapped(place, true, false))
        return false;
    Show();
    return true;
}

bool cXWnd::CreateUnmapped(const sRect& place, bool popup, bool resizable)
{
    Destroy();
    Display* const display = MainDisplay();
    if (!display)
        return false;
    // Before the creation hook, which may already end the window.
    m_result = 0;
    m_closed = false;
    m_popup = popup;
    m_resizable = resizable;
    m_width = place.width;
    m_height = place.height;

    // Without a background the server never clears the window, so it does not flicker.
    XSetWindowAttributes attributes{};
    attributes.border_pixel = XBlackPixel(display, XDefaultScreen(display));
    attributes.bit_gravity = StaticGravity;
    attributes.backing_store = Always;
    attributes.event_mask = kSelectedEvents;
    attributes.override_redirect = attributes.save_under = popup;
    m_window = XCreateWindow(
        display, GetRootWindow(), place.x, place.y, SideOf(place.width), SideOf(place.height), popup ? 0 : 1,
        CopyFromParent, InputOutput, nullptr,
        CWBorderPixel | CWBitGravity | CWBackingStore | CWEventMask | CWOverrideRedirect | CWSaveUnder, &attributes);
    if (!m_window)
        return false;

    PublishSizeHints(place);
    m_deleteWindowAtom = InternAtom("WM_DELETE_WINDOW");
    XSetWMProtocols(display, m_window, &m_deleteWindowAtom, 1);
    inputContext.Open(m_window);
    return true;
}

void cXWnd::PublishSizeHints(const sRect& place)
{
    XSizeHints hints{};
    hints.flags = PPosition | PSize | (m_resizable ? 0 : PMinSize | PMaxSize);
    hints.x = place.x;
    hints.y = place.y;
    hints.width = hints.min_width = hints.max_width = place.width;
    hints.height = hints.min_height = hints.max_height = place.height;
    XSetWMNormalHints(MainDisplay(), m_window, &hints);
}

void cXWnd::PublishIcon()
{
    const sWindowIcon icon = m_icon.pixmap ? m_icon : GetDefaultWindowIcon();
    if (!icon.pixmap)
        return;
    XWMHints hints{};
    hints.flags = IconPixmapHint | (icon.mask ? IconMaskHint : 0);
    hints.icon_pixmap = icon.pixmap;
    hints.icon_mask = icon.mask;
    XSetWMHints(MainDisplay(), m_window, &hints);
}

void cXWnd::Show()
{
    RegisterWindow(*this);
    (m_popup ? XMapRaised : XMapWindow)(MainDisplay(), m_window);
    XFlush(MainDisplay());
    OnCreated();
}

void cXWnd::Destroy()
{
    const Window window = m_window.exchange(kXNone);
    if (!window)
        return;
    ClearModalChild();
    UnregisterWindow(window);
    inputContext.Close();

    Display* const display = MainDisplay();
    XUngrabPointer(display, CurrentTime);
    XDestroyWindow(display, window);
    XSync(display, False);
    for (XEvent stale; XCheckWindowEvent(display, window, kSelectedEvents, &stale);) {
    }
}

int cXWnd::RunModal(cXWnd* owner, const char* title, const sRect& place, bool resizable)
{
    if (owner)
        owner->OnModalChildOpening();
    return CreateTopLevelWindow(owner, title, place, resizable) ? RunModalLoop(*this, owner) : kModalFailed;
}

int cXWnd::RunPopup(cXWnd* owner, const sRect& place)
{
    if (owner)
        owner->OnModalChildOpening();
    if (!CreatePopupWindow(place))
        return kModalFailed;
    TakeInputFocus();
    return RunModalLoop(*this, owner);
}

void cXWnd::EndModal(int result)
{
    m_result = result;
    // From here on the GUI thread may delete this object.
    m_closed = true;
    WakeGuiThread();
}

bool cXWnd::GetWindowRect(sRect& out) const
{
    XWindowAttributes attributes;
    if (!m_window || !XGetWindowAttributes(MainDisplay(), m_window, &attributes))
        return false;
    out = {0, 0, attributes.width, attributes.height};
    Window child;
    return XTranslateCoordinates(MainDisplay(), m_window, attributes.root, -attributes.border_width,
                                 -attributes.border_width, &out.x, &out.y, &child);
}

bool cXWnd::IsOnScreen() const
{
    XWindowAttributes attributes;
    return m_window && XGetWindowAttributes(MainDisplay(), m_window, &attributes) && attributes.map_state == IsViewable;
}

bool cXWnd::HasInputFocus() const
{
    Window focused = kXNone;
    int revertTo = 0;
    return m_window && XGetInputFocus(MainDisplay(), &focused, &revertTo) && focused == m_window;
}

void cXWnd::TakeInputFocus()
{
    constexpr int kRevertToNothing = kXNone;
    if (m_window)
        XSetInputFocus(MainDisplay(), m_window, kRevertToNothing, CurrentTime);
}

bool cXWnd::Activate()
{
    XRaiseWindow(MainDisplay(), m_window);
    TakeInputFocus();
    return true;
}

bool cXWnd::Iconify()
{
    return XIconifyWindow(MainDisplay(), m_window, XDefaultScreen(MainDisplay()));
}

void cXWnd::SetVisible(bool visible)
{
    if (!m_window)
        return;
    if (visible)
        XMapWindow(MainDisplay(), m_window);
    else
        // Tells the window manager too, which otherwise keeps the frame of an unmapped window.
        XWithdrawWindow(MainDisplay(), m_window, XDefaultScreen(MainDisplay()));
    XFlush(MainDisplay());
}

bool cXWnd::MoveResize(const sRect& place)
{
    XMoveResizeWindow(MainDisplay(), m_window, place.x, place.y, SideOf(place.width), SideOf(place.height));
    return true;
}

void cXWnd::SetTitle(const char* title)
{
    const char* const text = title ? title : "";
    for (const Atom name : {XA_WM_NAME, XA_WM_ICON_NAME, InternAtom("_NET_WM_NAME")})
        XChangeProperty(MainDisplay(), m_window, name, InternAtom("UTF8_STRING"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
}

void cXWnd::SetIcon(sWindowIcon icon)
{
    const sWindowIcon old = std::exchange(m_icon, icon);
    for (const Pixmap pixmap : {old.pixmap, old.mask})
        if (pixmap && MainDisplay())
            XFreePixmap(MainDisplay(), pixmap);
}
