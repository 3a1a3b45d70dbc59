#!/usr/bin/python3
"""Writes the code-page tables to resources/text/, from Python's codecs and the C library's iconv.

The readers in src/base/charset/ describe the layouts.
"""

import ctypes
import itertools
import struct
from pathlib import Path

OUTPUT = Path(__file__).resolve().parent.parent / "resources/text"
QUESTION_MARK = ord("?")


def pack(units):
    return struct.pack(f"<{len(units)}H", *units)


def through(first, last):
    return list(range(first, last + 1))


def python_unit(codec, *code):
    """The one unit that the bytes stand for, or None."""
    try:
        text = bytes(code).decode(codec)
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 else None


class Iconv:
    libc = ctypes.CDLL(None)
    libc.iconv_open.restype = ctypes.c_ssize_t

    def __init__(self, charset):
        self.handle = self.libc.iconv_open(b"UTF-16LE", charset.encode())
        assert self.handle != -1, charset

    def unit(self, *code):
        """The one unit that the bytes stand for, or None."""
        unit = ctypes.c_uint16()
        source, source_left = ctypes.c_char_p(bytes(code)), ctypes.c_size_t(len(code))
        target, target_left = ctypes.pointer(unit), ctypes.c_size_t(2)
        self.libc.iconv(ctypes.c_void_p(self.handle), *map(ctypes.byref, (source, source_left, target, target_left)))
        return unit.value if source_left.value == target_left.value == 0 else None


# Single-byte code pages

CODECS = {
    **{number: f"cp{number:03}" for number in (37, 437, 500, 737, 850, 852, 855, 857, 858, 862, 866)},
    **{number: f"cp{number}" for number in (1250, 1251, 1252, 1254, 1255, 1256)},
    **{28590 + number: f"iso8859_{number}" for number in (1, 2, 3, 5, 6, 7, 8, 9, 15)},
    10007: "mac_cyrillic",
    10029: "mac_latin2",
    20866: "koi8_r",
    21866: "koi8_u",
}
ICONV_CHARSETS = {870: "IBM870"}

PC_SYMBOLS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"

# Where a table differs from the published mapping. None makes a byte undefined.
CHANGES = {
    437: {**dict(enumerate(map(ord, PC_SYMBOLS), 1)), 0x7F: 0x2302},
    870: {0xB0: 0x02D9},
    1256: {0xFF: 0x00FF},
    10007: {0xA2: 0x00A2, 0xB6: 0x2202, 0xFF: 0x00A4},
    21866: {0xAE: 0x045E, 0xBE: 0x040E},
    28597: {0xA1: 0x02BD, 0xA2: 0x02BC, 0xA4: None, 0xA5: None, 0xAA: None},
    28598: {0xAF: 0x203E, 0xFD: None, 0xFE: None},
}

# Undefined bytes give private-use characters in ascending order, their own value, or else a question mark.
FIRST_PRIVATE_FILLER = {857: 0xF8BB, 28593: 0xF7F5, 28596: 0xF7C8, 28597: 0xF7C2, 28598: 0xF79C}
FILLED_WITH_OWN_VALUE = (1252, 1254)


def published_units(page):
    if page in CODECS:
        return [python_unit(CODECS[page], byte) for byte in range(256)]
    return list(map(Iconv(ICONV_CHARSETS[page]).unit, range(256)))


def single_byte_page(page):
    units = [CHANGES.get(page, {}).get(byte, unit) for byte, unit in enumerate(published_units(page))]
    undefined = [byte for byte, unit in enumerate(units) if unit is None]
    for index, byte in enumerate(undefined):
        if page in FIRST_PRIVATE_FILLER:
            units[byte] = FIRST_PRIVATE_FILLER[page] + index
        else:
            units[byte] = byte if page in FILLED_WITH_OWN_VALUE else QUESTION_MARK
    return pack([page, *units]) + bytes(sorted(range(256), key=units.__getitem__))


# Double-byte code pages

LEAD_BYTES = {
    932: through(0x81, 0x84) + through(0x87, 0x9F) + through(0xE0, 0xEA) + [0xED, 0xEE] + through(0xFA, 0xFC),
    936: through(0x81, 0xFE),
    949: through(0x81, 0xC8) + through(0xCA, 0xFD),
    950: through(0xA1, 0xC6) + through(0xC9, 0xF9),
}
SINGLES_ABOVE_ASCII = {932: dict(zip(through(0xA1, 0xDF), itertools.count(0xFF61))), 936: {0x80: 0x20AC}}
NO_TRAIL_TABLE = 0xFFFF


def pair_unit(page, lead, trail):
    is_vendor_extension = page == 950 and lead == 0xC6 and trail >= 0xA1
    return QUESTION_MARK if is_vendor_extension else python_unit(f"cp{page}", lead, trail) or QUESTION_MARK


def double_byte_tables():
    pages, trail_tables = [], []
    for page, leads in LEAD_BYTES.items():
        above_ascii = SINGLES_ABOVE_ASCII.get(page, {})
        singles = through(0, 0x7F) + [above_ascii.get(byte, QUESTION_MARK) for byte in through(0x80, 0xFF)]
        table_of_lead = [NO_TRAIL_TABLE] * 256
        for lead in leads:
            table_of_lead[lead] = len(trail_tables)
            trail_tables.append(pack([pair_unit(page, lead, trail) for trail in through(0x40, 0xFF)]))
        pages.append(pack([page, *singles, *table_of_lead]))
    return b"".join(pages), b"".join(trail_tables)


# The 94 x 94 sets: the EUC form, the bytes before the pair, the pairs that iconv lacks, the number of characters

CHARACTER_SETS = [
    ("EUC-JP", [], {}, 6879),
    ("EUC-JP", [0x8F], {}, 6067),
    ("EUC-CN", [], {}, 7445),
    ("EUC-KR", [], {}, 8227),
    ("EUC-TW", [], {(0xC2, 0xC2): 0x20AC}, 5868),
    ("EUC-TW", [0x8E, 0xA2], {}, 7650),
]
GRID = through(0xA1, 0xFE)
EMPTY_CELL = 0xFFFD


def character_set_table():
    directories, line_of_row = [], {}
    for charset, prefix, added, count in CHARACTER_SETS:
        iconv = Iconv(charset)
        rows = [tuple(added.get((row, cell)) or iconv.unit(*prefix, row, cell) or EMPTY_CELL for cell in GRID)
                for row in GRID]
        assert sum(unit != EMPTY_CELL for row in rows for unit in row) == count, charset
        directories.append([line_of_row.setdefault(row, len(CHARACTER_SETS) + len(line_of_row)) for row in rows])
    return b"".join(map(pack, [*directories, *line_of_row]))


def main():
    pages, trails = double_byte_tables()
    tables = {
        "single_byte": b"".join(map(single_byte_page, sorted([*CODECS, *ICONV_CHARSETS]))),
        "double_byte_pages": pages,
        "double_byte_trails": trails,
        "character_sets": character_set_table(),
    }
    for name, table in tables.items():
        (OUTPUT / f"{name}.bin").write_bytes(table)


if __name__ == "__main__":
    main()
