#pragma once

#include "x11/display.h"
#include "x11/keyboard.h"
#include "xwin/geometry.h"

#include <atomic>
#include <vector>

struct sWindowRequest;

// An X window that turns its events into calls of its hooks. It works in device pixels and knows nothing of elements.
// For the GUI thread, but any thread may call EndModal, GetId and GetSize. An owner may be null.
class cXWnd
{
public:
    cXWnd() = default;
    cXWnd(const cXWnd&) = delete;
    cXWnd& operator=(const cXWnd&) = delete;
    virtual ~cXWnd();

    bool CreateTopLevelWindow(cXWnd* owner, const char* title, const sRect& place, bool resizable);
    // Without a frame, and out of the window manager's sight.
    bool CreatePopupWindow(const sRect& place);
    // Does nothing without a window.
    virtual void Destroy();

    // Create the window and run its loop. They give its result, or -1 when it cannot be created.
    int RunModal(cXWnd* owner, const char* title, const sRect& place, bool resizable);
    int RunPopup(cXWnd* owner, const sRect& place);
    void EndModal(int result);
    bool IsEnded() const { return m_closed; }
    int GetResult() const { return m_result; }

    // A window is disabled while it has a modal child: it takes no input and passes the focus on to the child.
    void SetModalChild(Window child) { m_modalChild = child; }
    void ClearModalChild() { m_modalChild = kXNone; }
    Window GetModalChild() const { return m_modalChild; }
    bool IsDisabled() const { return m_modalChild != kXNone; }
    // The window that this one was made for, by its id; none for a window of its own or a popup.
    Window GetOwnerId() const { return m_owner; }
    cXWnd* InnermostModalChild() const;

    // 0 without a window.
    Window GetId() const { return m_window; }
    // As last heard from the server.
    sSize GetSize() const { return {m_width, m_height}; }
    bool IsPopup() const { return m_popup; }
    bool IsResizable() const { return m_resizable; }
    bool GetWindowRect(sRect& out) const;
    // Mapped, and so on the screen: a window that is hidden, or that the window manager has yet to show, has no place
    // to go by.
    bool IsOnScreen() const;
    bool HasInputFocus() const;

    void TakeInputFocus();
    bool Activate();
    bool Iconify();
    // A hidden window stays, with its place and its state, until it is shown again.
    void SetVisible(bool visible);
    bool Maximize() { return false; }
    bool MoveResize(const sRect& place);
    // UTF-8 or null.
    void SetTitle(const char* title);
    // Takes the pixmaps over, for the next window that is created.
    void SetIcon(sWindowIcon icon);

    // False asks for the window to be destroyed.
    virtual bool HandleEvent(XEvent& event);
    virtual void HandleRequest(const sWindowRequest& request);

protected:
    virtual void OnCreated() {}
    // True lets the window close.
    virtual bool OnClose() { return true; }
    // Comes before the child's window is created.
    virtual void OnModalChildOpening() {}
    virtual void Paint(Region /*region*/, GC /*gc*/, const sRect& /*bounds*/) {}
    virtual void OnResize(int /*width*/, int /*height*/) {}
    virtual void OnMouseMove(int /*x*/, int /*y*/) {}
    virtual void OnLeftDown(int /*x*/, int /*y*/, bool /*control*/, bool /*shift*/) {}
    virtual void OnLeftUp(int /*x*/, int /*y*/, bool /*control*/, bool /*shift*/) {}
    virtual void OnRightDown(int /*x*/, int /*y*/, bool /*control*/, bool /*shift*/) {}
    virtual void OnRightUp(int /*x*/, int /*y*/, bool /*control*/, bool /*shift*/) {}
    virtual void OnWheel(int /*x*/, int /*y*/, bool /*up*/, bool /*control*/) {}
    virtual void OnMouseEnter(const XEvent& /*event*/) {}
    virtual void OnMouseLeave(const XEvent& /*event*/) {}
    virtual void OnFocusIn(const XEvent& /*event*/) {}
    virtual void OnFocusOut(const XEvent& /*event*/) {}

    cInputContext inputContext;

private:
    bool CreateUnmapped(const sRect& place, bool popup, bool resizable);
    void PublishSizeHints(const sRect& place);
    void PublishIcon();
    void Show();

    void HandleButton(const XButtonEvent& event);
    void HandleMotion(XEvent& event);
    void HandleFocus(const XEvent& event);
    void TakeFocusFromOwner();
    bool HandleCloseRequest(const XClientMessageEvent& message);
    void Repaint(std::vector<sRect> areas);

    std::atomic<Window> m_window = kXNone;
    std::atomic<int> m_width = 0;
    std::atomic<int> m_height = 0;
    std::atomic<int> m_result = 0;
    std::atomic<bool> m_closed = false;
    bool m_popup = false;
    bool m_resizable = false;
    Atom m_deleteWindowAtom = kXNone;
    Window m_modalChild = kXNone;
    Window m_owner = kXNone;
    sWindowIcon m_icon;
};
