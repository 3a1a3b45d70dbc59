#!/usr/bin/python3
"""Encodes the bilevel picture on standard input as a JBIG2 file with one generic region (T.88 6.2 and Annex E).

Usage: encode_jbig2.py TEMPLATE TYPICAL_PREDICTION [X Y of each adaptive pixel that is not nominal, from the first on]
"""

import io
import struct
import sys

import numpy
from PIL import Image

QE = [int(qe, 16) for qe in """5601 3401 1801 0AC1 0521 0221 5601 5401 4801 3801 3001 2401 1C01 1601 5601 5401 5101 4801
    3801 3401 3001 2801 2401 2201 1C01 1801 1601 1401 1201 1101 0AC1 09C1 08A1 0521 0441 02A1 0221 0141 0111 0085 0049
    0025 0015 0009 0005 0001""".split()]
AFTER_MPS = [{5: 38, 13: 29, 45: 45}.get(state, state + 1) for state in range(46)]
AFTER_LPS = [1, 6, 9, 12, 29, 33, 6, 14, 14, 14, 17, 18, 20, 21, 14, 14, 15, 16, 17, 18, 19, *range(19, 44)]
SWITCHING = {0, 6, 14}

# The context's pixels from its lowest bit up; a number stands for that adaptive pixel.
LAYOUTS = [
    [(-1, 0), (-2, 0), (-3, 0), (-4, 0), 0, (2, -1), (1, -1), (0, -1), (-1, -1), (-2, -1), 1, 2, (1, -2), (0, -2),
     (-1, -2), 3],
    [(-1, 0), (-2, 0), (-3, 0), 0, (2, -1), (1, -1), (0, -1), (-1, -1), (-2, -1), (2, -2), (1, -2), (0, -2), (-1, -2)],
    [(-1, 0), (-2, 0), 0, (1, -1), (0, -1), (-1, -1), (-2, -1), (1, -2), (0, -2), (-1, -2)],
    [(-1, 0), (-2, 0), (-3, 0), (-4, 0), 0, (1, -1), (0, -1), (-1, -1), (-2, -1), (-3, -1)],
]
NOMINAL = [[3, -1, -3, -1, 2, -2, -2, -2], [3, -1], [2, -1], [2, -1]]
TYPICAL_ROW_CONTEXTS = [0x9B25, 0x0795, 0x00E5, 0x0195]
MARGIN = 128


class MQEncoder:
    def __init__(self):
        self.a, self.c, self.ct = 0x8000, 0, 12
        self.out = bytearray(1)
        self.states, self.mps = [0] * 65536, [0] * 65536

    def byte_out(self):
        if self.out[-1] != 0xFF and self.c >= 1 << 27:
            self.out[-1] += 1
            self.c -= 1 << 27
        self.ct = 7 if self.out[-1] == 0xFF else 8
        byte, self.c = divmod(self.c, 1 << (27 - self.ct))
        self.out.append(byte)

    def encode(self, context, bit):
        state = self.states[context]
        qe, probable = QE[state], bit == self.mps[context]
        self.a -= qe
        if probable == (self.a >= qe):
            self.c += qe
        else:
            self.a = qe
        if self.a >= 0x8000:
            return
        self.states[context] = (AFTER_MPS if probable else AFTER_LPS)[state]
        self.mps[context] ^= not probable and state in SWITCHING
        while self.a < 0x8000:
            self.a, self.c, self.ct = self.a << 1, self.c << 1, self.ct - 1
            if self.ct == 0:
                self.byte_out()

    def finish(self):
        self.c = (self.c | 0xFFFF) - (0x8000 if self.c | 0xFFFF >= self.c + self.a else 0)
        for _ in range(2):
            self.c <<= self.ct
            self.byte_out()
        return bytes(self.out[1:]).removesuffix(b"\xff") + b"\xff\xac"


def region(bits, template, predicts, adaptive):
    height, width = bits.shape
    padded = numpy.pad(bits, MARGIN)
    contexts = numpy.zeros_like(bits)
    for bit, pixel in enumerate(LAYOUTS[template]):
        x, y = adaptive[2 * pixel:][:2] if isinstance(pixel, int) else pixel
        contexts |= padded[MARGIN + y:, MARGIN + x:][:height, :width] << bit
    encoder, above, was_typical = MQEncoder(), [0] * width, False
    for y in range(height):
        row = bits[y].tolist()
        typical = predicts and row == above
        if predicts:
            encoder.encode(TYPICAL_ROW_CONTEXTS[template], typical != was_typical)
        if not typical:
            for context, bit in zip(contexts[y].tolist(), row):
                encoder.encode(context, bit)
        above, was_typical = row, typical
    flags = template << 1 | predicts << 3
    return struct.pack(f">4I2B{len(adaptive)}b", width, height, 0, 0, 0, flags, *adaptive) + encoder.finish()


def main(template, predicts, *moved):
    bits = (numpy.array(Image.open(io.BytesIO(sys.stdin.buffer.read())).convert("L")) < 128).astype(numpy.int32)
    segments = [
        (48, 1, struct.pack(">4IBH", bits.shape[1], bits.shape[0], 0, 0, 0, 0)),
        (38, 1, region(bits, template, predicts, [*moved, *NOMINAL[template][len(moved):]])),
        (49, 1, b""),
        (51, 0, b""),
    ]
    sys.stdout.buffer.write(b"\x97JB2\r\n\x1a\n" + struct.pack(">BI", 1, 1))
    for number, (kind, page, data) in enumerate(segments):
        sys.stdout.buffer.write(struct.pack(">I3BI", number, kind, 0, page, len(data)) + data)


main(*map(int, sys.argv[1:]))
