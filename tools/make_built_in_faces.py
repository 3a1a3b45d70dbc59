#!/usr/bin/python3
"""Generates the built-in faces in resources/fonts/ from installed Debian fonts. Takes no arguments.

Needs python3-fonttools, fonts-dejavu-core, fonts-dejavu-extra, fonts-droid-fallback and fonts-noto-core.
Each result is its unpacked size (32 bits, little-endian) and a zlib stream. The text faces hold all that their sources
have in the Basic Multilingual Plane. Should a text in resources/lang/ use a character beyond that, the script names it
and fails: add a font that has it to REGULAR_SOURCES.
"""

import io
import itertools
import struct
import sys
import zlib
from pathlib import Path

from fontTools import subset
from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

RESOURCES = Path(__file__).resolve().parent.parent / "resources"
DEJAVU = "/usr/share/fonts/truetype/dejavu/"

ALL_CODES = range(0x20, 0xFFFE)
THAI = range(0x0E00, 0x0E80)
DINGBATS = range(0x2700, 0x27C0)

# A code comes from the first font that has it. The bold face borrows the rest from the regular one at run time.
REGULAR_SOURCES = [
    (DEJAVU + "DejaVuSansCondensed.ttf", ALL_CODES),
    ("/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf", ALL_CODES),
]
BOLD_SOURCES = [
    ("/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf", THAI),
    (DEJAVU + "DejaVuSansCondensed-Bold.ttf", ALL_CODES),
]
SYMBOL_SOURCE = DEJAVU + "DejaVuSans.ttf"

TEXT_FAMILY = "vazod::uni"
SYMBOL_FAMILY = "vazod::zd"

# A coordinate is one byte: em = byte / scale + origin.
X_SCALE, Y_SCALE = 105.29032, 170.0
X_ORIGIN, Y_ORIGIN = -0.599609375, -0.43994140625
# These two fix the line height of the whole interface.
ASCENT, DESCENT = 0.8779296875, 0.20654296875

MOVE, LINE, QUADRATIC, CUBIC = range(4)
HAS_Y, HAS_X = 4, 8
LONG_COUNT = 255
STYLE_REGULAR, STYLE_BOLD = 0, 1
MAX_CODE_TABLE = 0x20000


def to_byte(value):
    return min(max(round(value), 0), 255)


class GridPen(BasePen):
    """Collects an outline, components flattened, as (kind, x, y) on the one-byte grid."""

    def __init__(self, glyph_set, units_per_em):
        super().__init__(glyph_set)
        self.units_per_em = units_per_em
        self.points = []
        self.contour = []

    def snap(self, point):
        x, y = (value / self.units_per_em for value in point)
        return to_byte((x - X_ORIGIN) * X_SCALE), to_byte((y - Y_ORIGIN) * Y_SCALE)

    def add(self, kind, snapped):
        # A segment that the grid has shrunk to nothing is left out.
        if any(point != self.contour[-1][1:] for point in snapped):
            self.contour += [(kind, *point) for point in snapped]

    def _moveTo(self, point):
        self.contour = [(MOVE, *self.snap(point))]

    def _lineTo(self, point):
        self.add(LINE, [self.snap(point)])

    def _qCurveToOne(self, *points):
        self.add(QUADRATIC, [self.snap(point) for point in points])

    def _curveToOne(self, *points):
        self.add(CUBIC, [self.snap(point) for point in points])

    def _closePath(self):
        self.add(LINE, [self.contour[0][1:]])
        if len(self.contour) > 1:
            self.points += self.contour

    _endPath = _closePath


def encode_glyph(advance_em, points):
    count = len(points)
    count_field = bytes([count]) if count < LONG_COUNT else struct.pack("<BH", LONG_COUNT, count)
    flags = bytearray((count + 1) // 2)
    coordinates = bytearray()
    last_x = last_y = 0
    for index, (flag, x, y) in enumerate(points):
        if x != last_x:
            flag |= HAS_X
            coordinates.append(x)
        if y != last_y:
            flag |= HAS_Y
            coordinates.append(y)
        flags[index // 2] |= flag << 4 * (index % 2)
        last_x, last_y = x, y
    return bytes([to_byte(advance_em * X_SCALE)]) + count_field + flags + coordinates


def missing_glyph():
    """A hollow box."""
    pen = GridPen(None, 1)
    for contour in ([(0.06, 0), (0.06, 0.72), (0.48, 0.72), (0.48, 0)],
                    [(0.11, 0.05), (0.43, 0.05), (0.43, 0.67), (0.11, 0.67)]):
        pen.moveTo(contour[0])
        for point in contour[1:]:
            pen.lineTo(point)
        pen.closePath()
    return encode_glyph(0.54, pen.points)


def collect_glyphs(sources):
    """The encoded glyphs by character code."""
    glyphs = {}
    for path, wanted in sources:
        font = TTFont(path)
        glyph_set = font.getGlyphSet()
        units_per_em = font["head"].unitsPerEm
        for code, name in font.getBestCmap().items():
            if code in wanted and code not in glyphs:
                pen = GridPen(glyph_set, units_per_em)
                glyph_set[name].draw(pen)
                glyphs[code] = encode_glyph(glyph_set[name].width / units_per_em, pen.points)
    return glyphs


def encode_face(glyphs, style):
    codes = sorted(glyphs)
    box = missing_glyph()
    table = [len(box)]
    for _, numbered in itertools.groupby(enumerate(codes), lambda pair: pair[1] - pair[0]):
        run = [code for _, code in numbered]
        table += [run[0], len(run)] + [len(glyphs[code]) for code in run]
    if 2 * len(table) > MAX_CODE_TABLE:
        sys.exit("The code table is too long for the format.")
    header = struct.pack("<4s32s2Q6fIHB", b"PYXF", TEXT_FAMILY.encode(), 0, 0, X_SCALE, Y_SCALE, X_ORIGIN, Y_ORIGIN,
                         ASCENT, DESCENT, 2 * len(table), len(codes), style)
    return header + struct.pack(f"<{len(table)}H", *table) + box + b"".join(glyphs[code] for code in codes)


def symbol_face():
    font = TTFont(SYMBOL_SOURCE, recalcTimestamp=False)
    options = subset.Options(hinting=False, notdef_outline=True, layout_features=[])
    options.drop_tables += ["FFTM", "GDEF", "GPOS", "GSUB", "MATH"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=DINGBATS)
    subsetter.subset(font)
    # The licence wants a changed font renamed.
    new_names = {1: SYMBOL_FAMILY, 3: SYMBOL_FAMILY, 4: SYMBOL_FAMILY, 6: SYMBOL_FAMILY.replace("::", "-")}
    for record in font["name"].names:
        record.string = new_names.get(record.nameID, record.string)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def uncovered_characters(glyphs):
    texts = "".join(path.read_text("utf-8") for path in (RESOURCES / "lang").rglob("*") if path.is_file())
    return sorted(character for character in set(texts) if character >= " " and ord(character) not in glyphs)


def write_packed(name, data):
    packed = struct.pack("<I", len(data)) + zlib.compress(data, 9)
    (RESOURCES / "fonts" / name).write_bytes(packed)
    print(f"{name}: {len(data)} bytes, packed {len(packed)}")


def main():
    regular = collect_glyphs(REGULAR_SOURCES)
    if uncovered := uncovered_characters(regular):
        sys.exit("No source font has " + ", ".join(f"U+{ord(character):04X}" for character in uncovered))
    write_packed("text-regular.pyxf.z", encode_face(regular, STYLE_REGULAR))
    write_packed("text-bold.pyxf.z", encode_face(collect_glyphs(BOLD_SOURCES), STYLE_BOLD))
    write_packed("symbols.ttf.z", symbol_face())


if __name__ == "__main__":
    main()
