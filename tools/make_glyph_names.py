#!/usr/bin/python3
"""Writes the PostScript glyph names and standard codes to resources/fonts/.

src/fonts/providers/postscript/glyph_names.cpp describes the layouts. Needs Debian's aglfn and python3-fonttools.
"""

import struct
import unicodedata
from pathlib import Path

from fontTools.cffLib import cffStandardStrings
from fontTools.encodings.StandardEncoding import StandardEncoding

FONTS = Path(__file__).resolve().parent.parent / "resources/fonts"
LISTS = Path("/usr/share/aglfn")
GLYPH_STRINGS = 379  # the standard strings after these name versions and weights
FIGURES = "zero one two three four five six seven eight nine".split()
GREEK = dict(zip("Alpha Beta Gamma Delta Epsilon Zeta Eta Theta Iota Kappa Lambda Mu Nu Xi Omicron Pi Rho".split()
                 + "Sigma Tau Upsilon Phi Chi Psi Omega".split(), range(24)))

# Names that fonts use although the published lists lack them.
ALIASES = {
    ".null": 0, "diaeresis": 0xA8, "Diaeresis": 0xF6CB, "circledot": 0x2299, "mu.greek": 0x3BC, "Delta.greek": 0x394,
    "Omega.greek": 0x3A9, "sigma.end": 0x3C2, "beta.alt": 0x3D0, "kappa.alt": 0x3F0, "theta.alt": 0x3D1,
    "Upsilon.alt": 0x3D2, "phi.alt": 0x3D5, "pi.alt": 0x3D6, "Omega.math": 0x2126, "Delta.math": 0x2206,
    "register.sans": 0xF8E8, "register.serif": 0xF6DA, "afii57689_afii57804": 0xFB2A,
    "dialytika_perispomeni": 0x1FC1, "psili_varia": 0x1FCD, "dasia_oxia": 0x1FDE, "numeralsign": 0x374,
    "lownumeralsign": 0x375, "lowcomma": 0x37A, "lenis": 0x1FBF, "asper": 0x1FFE, "dialytika": 0xA8, "koronis": 0x1FBD,
    "prosgegrammeni": 0x1FBE, "psili": 0x1FBF, "perispomeni": 0x1FC0, "varia": 0x1FEF, "oxia": 0x1FFD, "dasia": 0x1FFE,
    "Stigma": 0x3DA, "stigma": 0x3DB, "Digamma": 0x3DC, "digamma": 0x3DD, "koppa": 0x3DF, "sampi": 0x3E1,
    "betacurled": 0x3D0, "Io": 0x401, "io": 0x451, "Dzhe": 0x40F, "dzhe": 0x45F, "Yat": 0x462, "Fita": 0x472,
    "Izhitsa": 0x474, "Acyril": 0x410, "cheleftdes": 0x4CC, "litre": 0x2113, "Dotaccent": 0xEFED, "Circumflex": 0xEFF7,
    "dbar": 0x111, "st": 0xFB06, "TheSun": 0x2609, "TheMoon": 0x263D, "hyphen-minus": 0x2D, "hyphenminus": 0x2D,
    "nonmarkingreturn": 0xD, "micro": 0xB5, "Dmacron": 0x110, "kra": 0x138, "bbar": 0x180, "aturn": 0x250,
    "dyogh": 0x2A4, "hsuper": 0x2B0, "toneextralow": 0x2E9, "gravenosp": 0x300, "iotasubnosp": 0x345, "qibuts": 0x5BB,
    "meteg": 0x5BD, "maqaf": 0x5BE, "paseq": 0x5C0, "shindot": 0x5C1, "sindot": 0x5C2, "sofpasuq": 0x5C3,
    "vavdbl": 0x5F0, "vavyod": 0x5F1, "yoddbl": 0x5F2, "geresh": 0x5F3, "gershayim": 0x5F4, "varika": 0xFB1E,
    "enquad": 0x2000, "hyphenbullet": 0x2043, "null": 0x2400, "newline": 0x2424, "lthorizform": 0x2500,
    "heartopen": 0x2661, "diamondopen": 0x2662, "spadeopen": 0x2664, "fork": 0x22D4, "triangleleft": 0x25C4,
    "fscript": 0x192, "fraction1": 0x2044, "circleR": 0xAE, "beth": 0x2136, "daleth": 0x2138,
    "nottriangeqlright": 0x22ED, "angbracketleft": 0x2329, "angbracketright": 0x232A, "check": 0x2713,
    "rightanglenw": 0x231C, "rightanglese": 0x231F, "Yen": 0xA5, "permill": 0x2030, "asciigrave": 0x60,
    "asciiacute": 0xB4, "ETH": 0xD0, "THORN": 0xDE, "ssharp": 0xDF, "Ooblique": 0xD8, "notsign": 0xAC,
    "a2left": 0x2B4D, "a2cntrclockwise": 0x2BAF, "enter": 0x2386, "spacemark": 0x2423, "shiftlock": 0x21EA,
    "f_f": 0xFB00, "f_i": 0xFB01, "f_l": 0xFB02, "f_f_i": 0xFB03, "f_f_l": 0xFB04, "longs_t": 0xFB05, "s_t": 0xFB06,
    "Tux": 0xE000, "zero.slashfitted": 0xE00F, "f_b": 0xE030, "f_t": 0xE039, "t_z": 0xE04A,
}


def published(name):
    """Of a name for several characters only the first counts."""
    rows = (line.split(";") for line in (LISTS / name).read_text().splitlines() if not line.startswith("#"))
    return {glyph: int(codes.split()[0], 16) for glyph, codes in rows}


def polytonic_greek():
    """Such as Alphaasper and omegaiotasubaspertilde; the tilde is also spelt circumflex."""
    marks = {"\u0345": "iotasub", "\u0313": "lenis", "\u0314": "asper", "\u0308": "diaeresis", "\u0300": "grave",
             "\u0301": "acute", "\u0342": "tilde", "\u0304": "macron", "\u0306": "breve"}
    for code in range(0x1F00, 0x1FFF):
        letter, *accents = unicodedata.normalize("NFD", chr(code))
        if accents and letter.isalpha():
            base = unicodedata.name(letter).split()[-1]
            name = base.title() if letter.isupper() else base.lower()
            name += "".join(word for mark, word in marks.items() if mark in accents)
            yield from ((name, code), (name.replace("tilde", "circumflex"), code))


def families():
    """The aliases that follow a rule."""
    yield from polytonic_greek()
    for code in range(0x411, 0x430):
        name = unicodedata.name(chr(code)).removeprefix("CYRILLIC CAPITAL LETTER ").replace(" ", "")
        yield from ((name.title(), code), (name.lower(), code + 0x20))
    for value, figure in enumerate(FIGURES):
        yield f"{figure}.superior", ord("⁰¹²³⁴⁵⁶⁷⁸⁹"[value])
        yield f"{figure}.inferior", 0x2080 + value
        yield f"{figure}.oldstyle", 0xE020 + value
    for offset, side in enumerate(("parenleft", "parenright")):
        yield from ((f"{side}.superior", 0x207D + offset), (f"{side}.inferior", 0x208D + offset))
    sky = "Mercury Venus Earth Mars Jupiter Saturn Uranus Neptune Pluto Aries Taurus Gemini Cancer Leo Virgo Libra"
    yield from zip(f"{sky} Scorpio Sagittarius Capricorn Aquarius Pisces".split(), range(0x263F, 0x2654))
    for vowel in "AEIOUYaeiouy":
        yield f"{vowel}diaeresis", ord(unicodedata.normalize("NFC", vowel + "\u0308"))
    for name, place in GREEK.items():
        yield f"{name}small", 0xF500 + place


def main():
    codes = dict(families()) | ALIASES | published("zapfdingbats.txt") | published("glyphlist.txt")
    lines = "".join(f"{name} {code:04X}\n" for name, code in sorted(codes.items()))
    (FONTS / "glyph-names.txt").write_text("# Generated by tools/make_glyph_names.py.\n" + lines)
    standard = [codes.get(name, 0) for name in StandardEncoding + cffStandardStrings[:GLYPH_STRINGS]]
    (FONTS / "standard-codes.bin").write_bytes(struct.pack(f"<{len(standard)}H", *standard))


if __name__ == "__main__":
    main()
