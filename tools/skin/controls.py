"""The parts of forms, buttons, check boxes, trees and scroll bars. Each function gives images by their theme index."""
from drawing import Image, box, disc, line, polygon, union
from palette import ACCENT, DEEP_ACCENT, DEEP_TINT, INK, MUTED, OUTLINE, PALE, PANEL, TINT, WHITE

SCROLL_THICKNESS = 14
# Normal, hovered and pressed.
GROOVE_COLOURS = (PALE, 0xE4E9F4, 0xD6DDEE)
THUMB_COLOURS = (0xB4BFD9, 0x94A3C8, ACCENT)
SCROLL_BUTTON_COLOURS = (PALE, TINT, DEEP_TINT)


def form_frame():
    sizes = [(5, 30), (1, 30), (5, 30), (5, 1), (5, 1), (8, 40), (1, 40), (8, 40)]
    return {index: Image(*size, PANEL) for index, size in enumerate(sizes)}


def button_faces():
    def face(colour):
        return Image(1, 20, colour)

    # The theme's frame colours are the same in every state, so the face has to show the focus.
    focused = face(0xEEF5FF).fill(box(0, 18, 1, 20), ACCENT)
    return dict(enumerate([face(0xF9FBFE), focused, face(TINT), face(DEEP_TINT), face(0xEDF0F7)], 23))


def check_boxes():
    """Opaque, since lists draw them without blending."""
    def square(frame, colour, width=1):
        return Image(10, 10, frame).fill(box(width, width, 10 - width, 10 - width), colour)

    def ticked(frame, colour, width=1):
        return square(frame, colour, width).fill(line(1.5, (2.5, 5.2), (4.2, 7), (7.5, 3.1)), WHITE)

    # The focused pair has a frame twice as thick, which shows even when the box is ticked.
    return dict(enumerate([square(OUTLINE, WHITE), ticked(ACCENT, ACCENT),
                           square(ACCENT, TINT, 2), ticked(INK, ACCENT, 2),
                           square(MUTED, PALE), ticked(MUTED, MUTED)], 30))


def tree_marks():
    def expander(sign):
        return Image(8, 9).fill(box(0, 1, 7, 8, 1.5), OUTLINE).fill(sign, WHITE)

    def branch(bottom):
        return Image(8, 9).fill(union(box(3, 0, 4, bottom), box(3, 4, 8, 5)), MUTED)

    minus = box(1, 4, 6, 5)
    return {68: expander(union(minus, box(3, 2, 4, 7))), 69: expander(minus), 70: branch(9), 71: branch(5)}


def arrows():
    def path_arrow(colour):
        return Image(6, 6).fill(line(1.3, (1.8, 0.6), (4.2, 3), (1.8, 5.4)), colour)

    return {
        28: Image(7, 7).fill(polygon((0, 2), (7, 2), (3.5, 6)), INK),
        29: Image(7, 7).fill(union(*(disc(x, 4, 0.95) for x in (0.5, 3.5, 6.5))), INK),
        66: Image(8, 9).fill(line(1.5, (2.5, 1.3), (5.7, 4.5), (2.5, 7.7)), INK),
        67: Image(8, 9).fill(line(1.5, (0.9, 3), (4, 6.1), (7.1, 3)), INK),
        72: Image(5, 10).fill(line(1.4, (1, 1.8), (4, 5), (1, 8.2)), INK),
        145: path_arrow(INK),
        146: path_arrow(ACCENT),
    }


def scroll_bars():
    def piece(length, colour=PALE):
        return Image(length, SCROLL_THICKNESS, colour)

    def band(length, colour):
        """The start of a rounded bar along the middle; one pixel of it is straight."""
        return piece(length).fill(box(0 if length > 1 else -10, 4, 20, 10, 2), colour)

    def back_button(length, tip, colour):
        return piece(length, colour).fill(line(1.4, (tip + 3, 4), (tip, 7), (tip + 3, 10)), INK)

    def mirrored(images):
        return [image.mirrored() for image in images]

    thumb_starts = [band(2, colour) for colour in THUMB_COLOURS]
    # The arrow lies off centre because the button goes on into its extension.
    backs = [back_button(10, 5.5, colour) for colour in SCROLL_BUTTON_COLOURS]
    compact_backs = [back_button(6, 1.5, colour) for colour in SCROLL_BUTTON_COLOURS]
    horizontal = [
        piece(4),
        *(band(1, colour) for colour in GROOVE_COLOURS + THUMB_COLOURS),
        *thumb_starts, *mirrored(thumb_starts),
        *backs, *mirrored(backs),
        *(piece(1, colour) for colour in SCROLL_BUTTON_COLOURS),
        piece(1),
        *compact_backs, *mirrored(compact_backs),
    ]
    corner = piece(SCROLL_THICKNESS)
    return dict(enumerate([corner, *horizontal, *(image.transposed() for image in horizontal)], 86))


def images():
    return form_frame() | button_faces() | check_boxes() | tree_marks() | arrows() | scroll_bars()
