#!/usr/bin/python3
"""Writes the images of the built-in skin: make_skin.py OUTPUT

For each image in turn the file holds little-endian 32-bit words: the width, the height and the 0xAARRGGBB pixels,
bottom row first. src/toolkit/theme_indexes.h says what the indexes mean.
"""
import struct
import sys

import controls
import icons
from drawing import Image
from palette import PANEL

# Runs of (count, width, height).
HORIZONTAL_SCROLL_PIECES = [(1, 4, 14), (6, 1, 14), (6, 2, 14), (6, 10, 14), (4, 1, 14), (6, 6, 14)]
RUNS = [
    (1, 5, 30), (1, 1, 30), (1, 5, 30), (2, 5, 1), (1, 8, 40), (1, 1, 40), (1, 8, 40),  # 0: a form's frame
    (2, 8, 8), (2, 3, 24), (2, 1, 18), (1, 1, 3), (2, 11, 17), (6, 12, 14),  # 8
    (5, 1, 20), (2, 7, 7), (6, 10, 10), (6, 11, 11),  # 23: button faces, arrows and check boxes
    (24, 18, 18), (6, 8, 9), (1, 5, 10),  # 42: file icons, section and tree marks, the overflow chevron
    (4, 27, 27), (2, 20, 16), (1, 14, 14), (6, 20, 16),  # 73: message and button icons
    (1, 14, 14), *HORIZONTAL_SCROLL_PIECES,  # 86
    *[(count, height, width) for count, width, height in HORIZONTAL_SCROLL_PIECES],  # 116
    (2, 6, 6), (4, 10, 10), (6, 14, 14), (3, 16, 16),  # 145
]
SIZES = [(width, height) for count, width, height in RUNS for _ in range(count)]


def main(output):
    drawn = controls.images() | icons.images()
    with open(output, "wb") as out:
        for index, size in enumerate(SIZES):
            # An image that nothing shows only keeps its place.
            image = drawn.get(index) or Image(*size, PANEL)
            if (image.width, image.height) != size:
                sys.exit(f"Image {index} must be {size[0]} x {size[1]}")
            out.write(struct.pack(f"<{2 + image.width * image.height}I", *size, *image.words()))


if __name__ == "__main__":
    main(*sys.argv[1:])
