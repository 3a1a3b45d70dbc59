"""Decoding GIF and JBIG2 files, against the tools of giflib and jbig2dec, and thumbnails of large pictures against
their full decode. All are timed as whole processes."""

import os
import subprocess
import tempfile

from _timing import best_seconds, report_ratio

OURS = "build/x86_64/bench/bench_decode_picture"
SCAN = "pbmtext < /usr/share/common-licenses/GPL-3 | pamcut -height 1169 | pnmpad -white -width 827 | pamenlarge 3"
ENCODE = "tests/picture/encode_jbig2.py"
GIF2RGB = ["gif2rgb", "-1", "-o", "/dev/null"]
JBIG2DEC = ["jbig2dec", "-t", "pbm", "-o", "/dev/null"]
CASES = [
    ("3000 x 2000 photographic GIF", "convert -seed 1 -size 3000x2000 plasma: -blur 0x1 gif:-", GIF2RGB),
    ("JBIG2 page of text at 300 dpi", f"{SCAN} | {ENCODE} 0 0", JBIG2DEC),
    ("the same with typical prediction", f"{SCAN} | {ENCODE} 0 1", JBIG2DEC),
]
THUMBNAIL_SIDE = "48"
LARGE_PHOTO = "convert -seed 1 -size 4096x4096 plasma: -blur 0x1 -depth 8"
THUMBNAILS = [
    ("48-pixel thumbnail of a 4096 x 4096 baseline JPEG", "-quality 90 jpg:-"),
    ("the same of a progressive JPEG", "-quality 90 -interlace plane jpg:-"),
    ("the same of a GIF", "gif:-"),
]


def seconds(command, path):
    return best_seconds(lambda: subprocess.run([*command, path], check=True))


for what, make, peer in CASES:
    with tempfile.NamedTemporaryFile() as file:
        subprocess.run(make, shell=True, stdout=file, check=True)
        report_ratio(f"{what} / {peer[0]}", seconds([OURS], file.name), seconds(peer, file.name), 1.0)

with tempfile.TemporaryDirectory() as folder:
    photo = os.path.join(folder, "photo.ppm")
    subprocess.run(f"{LARGE_PHOTO} {photo}", shell=True, check=True)
    for what, encoding in THUMBNAILS:
        encoded = os.path.join(folder, "encoded")
        subprocess.run(f"convert {photo} {encoding} > {encoded}", shell=True, check=True)
        thumbnail = seconds([OURS, "--thumbnail", THUMBNAIL_SIDE], encoded)
        report_ratio(f"{what} / its full decode", thumbnail, seconds([OURS], encoded), 1.0)
