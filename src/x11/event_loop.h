// The live windows, and the loops that hand them their events and requests. For the GUI thread.
#pragma once

#include "x11/xlib.h"

class cXWnd;

void RegisterWindow(cXWnd& window);
void UnregisterWindow(Window id);
// Null for a window that is gone or belongs to another program.
cXWnd* FindLiveWindow(Window id);

// False when the event made its window close.
bool DispatchEvent(XEvent& event);

// Serves every window until this one is ended or destroyed, then destroys it and gives its result. The owner, which
// may be null, is disabled meanwhile. Loops nest.
int RunModalLoop(cXWnd& window, cXWnd* owner);

// Serves every window for ever, on the given display or else the main one. Gives -1 when there is none.
int RunEventLoop(Display* display);
