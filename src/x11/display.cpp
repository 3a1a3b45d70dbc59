#include "x11/display.h"

#include "system/threads/cancellation.h"
#include "x11/window_requests.h"

#include <atomic>
#include <clocale>
#include <poll.h>
#include <thread>
#include <utility>

namespace {

std::atomic<Display*> gDisplay;
std::atomic<std::thread::id> gGuiThread;
sWindowIcon gDefaultIcon;

// Errors are expected: another client may destroy any window at any time.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

int IgnoreXIOError(Display*)
{
    return 0;
}

// Xlib composes characters by the rules of the locale. Numbers and messages stay in the C locale.
void SelectInputLocale()
{
    if (!std::setlocale(LC_CTYPE, "") || !XSupportsLocale())
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

bool OpenDisplay(Display* display, sWindowIcon icon)
{
    XInitThreads();
    if (!display)
        display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    gDisplay = display;
    gGuiThread = std::this_thread::get_id();
    gDefaultIcon = icon;
    XSetErrorHandler(IgnoreXError);
    XSetIOErrorHandler(IgnoreXIOError);
    SelectInputLocale();
    return true;
}

void CloseDisplay()
{
    if (Display* display = gDisplay.exchange(nullptr))
        XCloseDisplay(display);
    gDefaultIcon = {};
}

Display* MainDisplay()
{
    return gDisplay;
}

bool IsGuiThread()
{
    return gGuiThread == std::this_thread::get_id();
}

sWindowIcon GetDefaultWindowIcon()
{
    return gDefaultIcon;
}

void SetDefaultWindowIcon(Pixmap pixmap)
{
    if (const Pixmap old = std::exchange(gDefaultIcon.pixmap, pixmap); old && old != pixmap)
        XFreePixmap(gDisplay, old);
}

Window GetRootWindow()
{
    return gDisplay ? XDefaultRootWindow(gDisplay) : kXNone;
}

bool GetXWindowSize(Window window, sSize& out)
{
    if (!gDisplay)
        return false;
    const cNoCancellation whileXlibIsLocked;
    XWindowAttributes attributes;
    const bool known = XGetWindowAttributes(gDisplay, window, &attributes);
    // Reading the reply may have moved events from the socket, which the GUI thread watches, into Xlib's queue.
    if (!IsGuiThread())
        WakeGuiThread();
    if (known)
        out = {attributes.width, attributes.height};
    return known;
}

Atom InternAtom(const char* name)
{
    return XInternAtom(gDisplay, name, False);
}

bool WaitEvent(Display* display, XEvent& out)
{
    while (XPending(display) == 0) {
        pollfd watched[] = {{WakeDescriptor(), POLLIN, 0}, {XConnectionNumber(display), POLLIN, 0}};
        if (HasWindowRequests() || poll(watched, std::size(watched), -1) < 0)
            return false;
        if (watched[0].revents != 0) {
            ClearWake();
            return false;
        }
    }
    XNextEvent(display, &out);
    return true;
}
