"""Uses the program's windows as a person would: with the pointer and keys (xdotool), and by reading them (tesseract)."""

import difflib
import io
import os
import re
import subprocess
import time

import PIL.Image

from harness import run
from window_manager import ask_window_manager

PATIENCE_SECONDS = 60
MAGNIFICATION = 3

# Places in the wizard.
CHECK_BOX = 200, 376
BROWSE_BUTTON = 550, 155
NEXT_BUTTON = 560, 405


def eventually(probe, describe=lambda: "nothing happened", seconds=PATIENCE_SECONDS):
    """Gives the probe's first true answer."""
    deadline = time.monotonic() + seconds
    while not (answer := probe()):
        assert time.monotonic() < deadline, describe()
        time.sleep(0.02)
    return answer


def xdotool(*words):
    return run("xdotool", *map(str, words)).stdout.strip()


def front_window():
    """The active window; empty when there is none."""
    return xdotool("getactivewindow")


def is_menu(window):
    """Whether the window is a popup of the program, shown: the window manager looks after no such window."""
    state = run("xwininfo", "-id", window).stdout
    return "Override Redirect State: yes" in state and "Map State: IsViewable" in state


def keys_window():
    """The window that keys go to, once it is the front window or a menu; None while the focus is elsewhere."""
    focus = xdotool("getwindowfocus", "-f")
    return focus if focus and (focus == front_window() or is_menu(focus)) else None


def wait_for_front_window():
    return eventually(front_window, lambda: "no window is in front")


def screenshot(window=None):
    """Of the window, or of the front window; None when there is none, or it has just gone."""
    window = window or front_window()
    dump = window and subprocess.run(["xwd", "-silent", "-nobdrs", "-id", window], capture_output=True).stdout
    data = dump and subprocess.run(["convert", "xwd:-", "-depth", "8", "ppm:-"], input=dump, capture_output=True).stdout
    return PIL.Image.open(io.BytesIO(data)) if data else None


def read_window():
    """The English text in the front window."""
    if not (picture := screenshot()):
        return ""
    large = io.BytesIO()
    picture.convert("L").resize([side * MAGNIFICATION for side in picture.size], PIL.Image.BICUBIC).save(large, "ppm")
    return subprocess.run(["tesseract", "-", "-", "--psm", "11"], input=large.getvalue(), capture_output=True,
                          env={**os.environ, "OMP_THREAD_LIMIT": "1"}).stdout.decode()


def contains(seen, text):
    """Allows for one misread letter in ten."""
    seen, text = (re.sub(r"\W", "", words.lower()) for words in (seen, text))
    pieces = (seen[start:start + len(text)] for start in range(len(seen)))
    return any(difflib.SequenceMatcher(None, piece, text).ratio() >= 0.9 for piece in pieces)


def see(text):
    """Waits until the front window shows the text."""
    eventually(lambda: contains(read_window(), text), lambda: f"expected {text!r}, read {read_window()!r}")


def press(*keys):
    """Once a window of the program has the focus: keys sent while a window closes or opens would be lost."""
    eventually(keys_window, lambda: f"no window of the program has the focus for {keys}")
    xdotool("key", *keys)


def click(x, y):
    """At a place in the front window."""
    xdotool("mousemove", "--window", wait_for_front_window(), x, y, "click", 1)


def open_menu(x, y):
    """Clicks where a menu opens, and gives the menu once it has the focus, so that keys pressed next reach it."""
    click(x, y)
    return eventually(lambda: (window := keys_window()) and is_menu(window) and window,
                      lambda: f"no menu opened at {x}, {y}")


def answer(text, key="Return"):
    """Return means Next, Ok and Yes; Escape means No."""
    see(text)
    press(key)


def browse_to(folder):
    """On the target page, chooses the folder through the Browse dialog."""
    see("Select a target location")
    click(*BROWSE_BUTTON)
    # It opens where the proposed folder would be, which its field holds.
    see("New folder")
    press("ctrl+a")
    xdotool("type", folder)
    press("Return", "Return")


def close_window():
    """The front window's, through the window manager, once it has the focus, as press waits for it.

    The window manager is asked to close that very window, as a task bar does. Alt+F4 would close the window that the
    window manager takes for the one in front by a state of its own, which no look from outside sees: the hint that
    names the front window and the focus are only what it last said and did."""
    window = eventually(focused_front_window, lambda: "no window of the program has the focus to close")
    ask_window_manager("_NET_CLOSE_WINDOW", window)


def focused_front_window():
    """The front window once keys go to it; None before."""
    window = keys_window()
    return window if window and window == front_window() else None


def accept_licence():
    see("End User License Agreement")
    click(*CHECK_BOX)
    click(*NEXT_BUTTON)


def start(*command, **options):
    return subprocess.Popen(command, **options)


def exit_code(process):
    return process.wait(PATIENCE_SECONDS)


# The X server hands out window ids to each client from a range of its own, 2 ** 21 ids long.
CLIENT_ID_BITS = 21


def windows_of_client(window):
    """The ids of all windows, shown or not, of the program that made `window`."""
    client = int(window) >> CLIENT_ID_BITS
    tree = run("xwininfo", "-root", "-tree").stdout
    return {int(id, 16) for id in re.findall(r"\b0x[0-9a-f]+\b", tree) if int(id, 16) >> CLIENT_ID_BITS == client}


def has_handled_all_sent_so_far(window):
    """Waits until the program has handled every key and click sent to it before: its window is hidden and shown again,
    which leaves it black until the program draws it anew, and the program handles its events in the order sent.

    The window must look the same meanwhile.
    """
    look = screenshot(window)
    xdotool("windowunmap", "--sync", window)
    xdotool("windowmap", "--sync", window)
    eventually(lambda: (now := screenshot(window)) is not None and now.tobytes() == look.tobytes(),
               lambda: "the window was not drawn again as it was")
