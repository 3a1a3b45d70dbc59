#!/usr/bin/python3
"""Draws a parcel into resources/app/: the program's icons, and the pictures of a package that has no icon."""
import pathlib
import struct

import PIL.Image

from drawing import Image, polygon

FOLDER = pathlib.Path(__file__).resolve().parents[2] / "resources" / "app"

# On a square of 48 units, from back to front.
OUTLINE = [(24, 4), (43, 13), (43, 35), (24, 44), (5, 35), (5, 13)]
FACES = [
    (0xF3CF94, [(24, 4), (43, 13), (24, 22), (5, 13)]),
    (0xDDA95C, [(5, 13), (24, 22), (24, 44), (5, 35)]),
    (0xC08A3E, [(24, 22), (43, 13), (43, 35), (24, 44)]),
    (0x4C9BE0, [(12, 9.7), (17, 7.3), (36, 16.3), (31, 18.7)]),
    (0x2A72B8, [(31, 18.7), (36, 16.3), (36, 25), (31, 27.4)]),
    (0xFFFFFF, [(9, 27), (18, 31.3), (18, 37), (9, 32.7)]),
]


def draw(size):
    """The bytes of 0xAARRGGBB words, top row first."""
    scale = size / 48

    def shape(points, grow=0):
        return polygon(*((x * scale, y * scale) for x, y in points), grow=grow * scale)

    image = Image(size, size).fill(shape(OUTLINE, grow=1.2), 0x7A5420).fill(shape(OUTLINE), 0xDDA95C)
    for colour, points in FACES:
        image.fill(shape(points), colour)
    image.rows.reverse()
    return struct.pack(f"<{size * size}I", *image.words())


if __name__ == "__main__":
    PIL.Image.frombytes("RGBA", (48, 48), draw(48), "raw", "BGRA").save(FOLDER / "manager_icon.png", optimize=True)
    (FOLDER / "window_icon.argb").write_bytes(draw(128))
    for size in (16, 48):
        (FOLDER / f"package_{size}.argb").write_bytes(draw(size))
