"""Decoding GIF and JBIG2 files, against the tools of giflib and jbig2dec. All are timed as whole processes."""

import subprocess
import tempfile

from _timing import best_seconds, report_ratio

SCAN = "pbmtext < /usr/share/common-licenses/GPL-3 | pamcut -height 1169 | pnmpad -white -width 827 | pamenlarge 3"
ENCODE = "tests/picture/encode_jbig2.py"
GIF2RGB = ["gif2rgb", "-1", "-o", "/dev/null"]
JBIG2DEC = ["jbig2dec", "-t", "pbm", "-o", "/dev/null"]
CASES = [
    ("3000 x 2000 photographic GIF", "convert -seed 1 -size 3000x2000 plasma: -blur 0x1 gif:-", GIF2RGB),
    ("JBIG2 page of text at 300 dpi", f"{SCAN} | {ENCODE} 0 0", JBIG2DEC),
    ("the same with typical prediction", f"{SCAN} | {ENCODE} 0 1", JBIG2DEC),
]

for what, make, peer in CASES:
    with tempfile.NamedTemporaryFile() as file:
        subprocess.run(make, shell=True, stdout=file, check=True)

        def seconds(command):
            return best_seconds(lambda: subprocess.run([*command, file.name], check=True))

        report_ratio(f"{what} / {peer[0]}", seconds(["build/x86_64/bench/bench_decode_picture"]), seconds(peer), 1.0)
