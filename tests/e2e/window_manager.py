"""Asks the window manager for what a task bar or a pager asks of it, by a client message to the root window."""

import ctypes
import ctypes.util

CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
# Who asks, in a request to the window manager: a pager, which stands for a person's own action.
FROM_A_PERSON = 2


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    # Xlib copies a whole event, whatever its kind.
    _fields_ = [("xclient", ClientMessage), ("size", ctypes.c_long * 24)]


def xlib():
    library = ctypes.CDLL(ctypes.util.find_library("X11"))
    library.XOpenDisplay.restype = ctypes.c_void_p
    library.XOpenDisplay.argtypes = [ctypes.c_char_p]
    library.XInternAtom.restype = ctypes.c_ulong
    library.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    library.XDefaultRootWindow.restype = ctypes.c_ulong
    library.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    library.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    library.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    library.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return library


def ask_window_manager(request, window):
    """A request such as _NET_CLOSE_WINDOW for the window, on the display of DISPLAY; it has reached the X server on
    return."""
    x = xlib()
    display = x.XOpenDisplay(None)
    assert display, "the display can't be opened"
    try:
        event = Event()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = int(window)
        event.xclient.message_type = x.XInternAtom(display, request.encode(), False)
        event.xclient.format = 32
        event.xclient.data[1] = FROM_A_PERSON
        mask = SUBSTRUCTURE_NOTIFY_MASK | SUBSTRUCTURE_REDIRECT_MASK
        assert x.XSendEvent(display, x.XDefaultRootWindow(display), False, mask, ctypes.byref(event)), request
        x.XSync(display, False)
    finally:
        x.XCloseDisplay(display)
