#!/usr/bin/python3
"""Draws the wizard's background, step pictures and folder into resources/app/."""
import struct

import PIL.Image
import PIL.ImageDraw
import PIL.ImageFont

from drawing import Image, box, disc, line, union
from make_program_icon import FOLDER, draw as draw_parcel
from palette import ACCENT, FOLDER_BACK, FOLDER_FRONT, GREEN, WHITE

SIZE = (636, 443)
# The pages lie at (200, 72) and measure 410 x 290; the sheet under them is a little larger.
SHEET = (194, 66, 616, 366)
STEP_SIZE = (16, 14)
PARCEL_SIZE = 112

GREY = 0xE7E7E7
SHEET_FRAME = 0xCFD2D8
STEP_GREY = 0xA4A8B2
NUMERAL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
OVERSAMPLING = 8


def packed(image):
    return struct.pack(f"<{image.width * image.height}I", *image.words())


def background():
    image = Image(*SIZE, GREY).fill(box(0, 0, SIZE[0], 4), ACCENT)
    image.fill(disc(60, 440, 135), 0xE0E2E6).fill(disc(60, 440, 90), 0xD9DCE2)
    image.framed(box(*SHEET, radius=4), SHEET_FRAME, WHITE)
    picture = PIL.Image.frombytes("RGBA", SIZE, packed(image), "raw", "BGRA", 0, -1)
    picture.alpha_composite(PIL.Image.frombytes("RGBA", (PARCEL_SIZE,) * 2, draw_parcel(PARCEL_SIZE), "raw", "BGRA"),
                            (32, 305))
    return picture.convert("RGB")


def step_disc(colour):
    return Image(*STEP_SIZE).fill(disc(8, 7, 7), colour)


def numbered_step(number):
    mask = PIL.Image.new("L", [side * OVERSAMPLING for side in STEP_SIZE])
    font = PIL.ImageFont.truetype(NUMERAL_FONT, 11 * OVERSAMPLING)
    PIL.ImageDraw.Draw(mask).text((8 * OVERSAMPLING, 11 * OVERSAMPLING), str(number), 255, font, anchor="ms")
    mask = mask.reduce(OVERSAMPLING)
    return step_disc(STEP_GREY).fill(lambda x, y: 0.5 - mask.getpixel((int(x), int(y))) / 255, WHITE)


def checked_step(colour):
    return step_disc(colour).fill(line(1.8, (4.8, 7.2), (7, 9.5), (11.2, 4.8)), WHITE)


def folder():
    back = union(box(0, 0, 12, 8, radius=2), box(0, 3, 29, 22, radius=2))
    return Image(29, 22, WHITE).fill(back, FOLDER_BACK).fill(box(0, 7, 29, 22, radius=2), FOLDER_FRONT)


if __name__ == "__main__":
    background().save(FOLDER / "wizard.png", optimize=True)
    steps = [*map(numbered_step, range(1, 8)), checked_step(STEP_GREY), checked_step(GREEN)]
    (FOLDER / "wizard_steps.argb").write_bytes(b"".join(map(packed, steps)))
    (FOLDER / "wizard_folder.argb").write_bytes(packed(folder()))
