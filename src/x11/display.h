// The program's one connection to the X server. For the GUI thread, unless said otherwise.
#pragma once

#include "x11/xlib.h"
#include "xwin/geometry.h"

struct sWindowIcon {
    Pixmap pixmap = kXNone;
    Pixmap mask = kXNone;
};

// Takes over a connection, or opens the default display for null, and makes the caller the GUI thread. The icon is for
// every window that has none of its own.
bool OpenDisplay(Display* display, sWindowIcon icon);
void CloseDisplay();
// Null while none is open.
Display* MainDisplay();
// Any thread may ask.
bool IsGuiThread();

sWindowIcon GetDefaultWindowIcon();
void SetDefaultWindowIcon(Pixmap pixmap);

// 0 without a connection.
Window GetRootWindow();
// Any thread may ask.
bool GetXWindowSize(Window window, sSize& out);
Atom InternAtom(const char* name);

// Sleeps until there is an event. Gives false, and no event, when it is woken or a window request is waiting.
bool WaitEvent(Display* display, XEvent& out);
