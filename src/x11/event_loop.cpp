#include "x11/event_loop.h"

#include "base/never_destroyed.h"
#include "x11/display.h"
#include "x11/native_window.h"
#include "x11/window_requests.h"

#include <map>

namespace {

std::map<Window, cXWnd*>& LiveWindows()
{
    static _neverdestroyed<std::map<Window, cXWnd*>> windows;
    return *windows;
}

// False when there is none.
bool DispatchRequest(const std::optional<sWindowRequest>& request)
{
    if (cXWnd* window = request ? FindLiveWindow(request->window) : nullptr)
        window->HandleRequest(*request);
    return request.has_value();
}

// Takes requests and events in turn, so that a flood of either cannot hold up the other.
template <typename Condition>
void ServeWhile(Display* display, Condition goesOn)
{
    constexpr int kActionsPerTurn = 32;
    while (goesOn()) {
        DispatchRequest(TakeWindowRequest());
        // A key takes effect through a chain of actions, which must end before a key typed ahead is looked at.
        for (int left = kActionsPerTurn; left > 0 && goesOn() && DispatchRequest(TakeActionRequest());)
            --left;
        if (XEvent event; goesOn() && WaitEvent(display, event))
            DispatchEvent(event);
    }
}

// Disables a modal window's owner while it lives. The owner may be destroyed meanwhile, or be disabled already.
class cOwnerLock
{
public:
    cOwnerLock(cXWnd* owner, const cXWnd& child)
        : m_owner(owner ? owner->GetId() : kXNone), m_earlierChild(owner ? owner->GetModalChild() : kXNone)
    {
        if (m_owner)
            owner->SetModalChild(child.GetId());
    }

    ~cOwnerLock()
    {
        if (cXWnd* owner = Owner())
            owner->SetModalChild(m_earlierChild);
    }

    cXWnd* Owner() const { return FindLiveWindow(m_owner); }

private:
    Window m_owner;
    Window m_earlierChild;
};

} // namespace

void RegisterWindow(cXWnd& window)
{
    LiveWindows()[window.GetId()] = &window;
    AcceptRequestsFor(window.GetId());
}

void UnregisterWindow(Window id)
{
    LiveWindows().erase(id);
    RefuseRequestsFor(id);
}

cXWnd* FindLiveWindow(Window id)
{
    const auto found = LiveWindows().find(id);
    return found == LiveWindows().end() ? nullptr : found->second;
}

bool DispatchEvent(XEvent& event)
{
    if (event.type == MappingNotify)
        XRefreshKeyboardMapping(&event.xmapping);
    // The input method keeps the keys that it is composing a character from.
    if (XFilterEvent(&event, kXNone))
        return true;

    const Window id = event.xany.window;
    cXWnd* window = FindLiveWindow(id);
    if (!window || window->HandleEvent(event))
        return true;
    // The handler may have deleted the window object.
    if ((window = FindLiveWindow(id)))
        window->Destroy();
    return false;
}

int RunModalLoop(cXWnd& window, cXWnd* owner)
{
    {
        const cOwnerLock lock(owner, window);
        ServeWhile(MainDisplay(), [&] { return window.GetId() && !window.IsEnded(); });
        // No window manager looks after a popup's focus.
        if (window.IsPopup() && window.HasInputFocus() && lock.Owner())
            lock.Owner()->TakeInputFocus();
    }
    window.Destroy();
    return window.GetResult();
}

int RunEventLoop(Display* display)
{
    if (display || MainDisplay() || OpenDisplay(nullptr, {}))
        ServeWhile(display ? display : MainDisplay(), [] { return true; });
    return -1;
}
