#!/usr/bin/python3
"""Compiles a folder of texts into language files: compile_texts.py FOLDER OUTPUT.cpp

The output defines a function of its own name that gives the files. resources/lang/README.md describes the input.
"""
import re
import struct
import sys
import unicodedata
import zlib
from pathlib import Path

LANGUAGE_IDS = {"en": 0, "de": 2, "ja": 3, "ko": 4, "fr": 5, "uk": 6, "es": 7, "zh-CN": 8, "zh-TW": 9, "tr": 10,
                "pt": 11, "pl": 12}
ABSENT = "<absent>"
ABSENT_LENGTH = 0xFFFF

SECTION = re.compile(r"\[(\S+)\]")
TEXT = re.compile(r"(\d+)(?: \((\d+) (bytes|columns)\))? = (.+)")
# A lone % counts too, so that a positional argument or a stray sign differs from the English.
CONVERSION = re.compile(r"%%|%[-+#0]*\d*(?:\.\d+)?[hlz]*[a-zA-Z]|%")

MEASURES = {
    "bytes": lambda text: len(text.encode()),
    "columns": lambda text: sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text),
}


class Text:
    def __init__(self, where, source, limit, unit):
        self.where = where
        self.limit = limit and int(limit)
        self.unit = unit
        self.value = None if source == ABSENT else source.replace("\\n", "\n").replace("\\s", " ")

    def conversions(self):
        return [found for found in CONVERSION.findall(self.value) if found != "%%"]


def fail(where, problem):
    sys.exit(f"{where}: {problem}")


def meaningful_lines(path):
    for number, line in enumerate(path.read_text("utf-8").split("\n"), 1):
        if line.strip() and not line.startswith("#"):
            yield f"{path}:{number}", line.strip()


def read_sections(folder, language):
    """Maps each section's key to its list of texts."""
    sections = {}
    for path in sorted(folder.rglob(language + ".txt")):
        texts = None
        for where, line in meaningful_lines(path):
            if match := SECTION.fullmatch(line):
                if match[1] in sections:
                    fail(where, "the section exists already")
                texts = sections[match[1]] = []
            elif (match := TEXT.fullmatch(line)) and texts is not None:
                if int(match[1]) != len(texts):
                    fail(where, f"expected the id {len(texts)}")
                texts.append(Text(where, match[4], match[2], match[3]))
            else:
                fail(where, "expected [section] or id = text")
    return sections


def check_text(text, original):
    if text.value is None:
        return
    if original.value is None:
        fail(text.where, "the English text is absent")
    if text.conversions() != original.conversions():
        fail(text.where, "the % conversions differ from the English")
    if "\n" in original.value and "\n" not in text.value:
        fail(text.where, "the line break is missing")
    if original.limit and MEASURES[original.unit](text.value) > original.limit:
        fail(text.where, f"longer than {original.limit} {original.unit}")
    if MEASURES["bytes"](text.value) >= ABSENT_LENGTH:
        fail(text.where, "too long for a language file")


def check_sections(where, sections, originals):
    if not sections:
        fail(where, "no sections")
    for key in sorted(sections.keys() | originals.keys()):
        texts, expected = sections.get(key, []), originals.get(key, [])
        if not texts or len(texts) != len(expected):
            fail(where, f"[{key}] has {len(texts)} texts, the English has {len(expected)}")
        for text, original in zip(texts, expected):
            check_text(text, original)


def sized(field):
    return struct.pack("<I", len(field)) + field


def section_record(key, texts):
    key = key.encode()
    values = [None if text.value is None else text.value.encode() for text in texts]
    lengths = [ABSENT_LENGTH if value is None else len(value) for value in values]
    table = struct.pack(f"<{1 + len(texts)}H", len(texts), *lengths) + b"".join(filter(None, values))
    return sized(key + bytes(-len(key) % 4)) + sized(table)


def language_file(library, code, name, sections):
    data = b"WISPLANG" + b"".join(section_record(key, sections[key]) for key in sorted(sections))
    header = struct.pack("8s8s3sB", b"WISPLAFI", library.ljust(8).encode(), code.encode(), len(name.encode()))
    return header + name.encode() + struct.pack("<I", len(data)) + zlib.compress(data, 5)


def compile_folder(folder):
    """Gives (language id, file) in the order of the folder's list."""
    originals = read_sections(folder, "en")
    for _, line in meaningful_lines(folder / "files.list"):
        language, library, code, name = line.split(maxsplit=3)
        sections = read_sections(folder, language)
        check_sections(f"{folder}: {language}.txt", sections, originals)
        yield LANGUAGE_IDS[language], language_file(library, code, name, sections)


def main(folder, output):
    files = list(compile_folder(Path(folder)))
    arrays = "".join(f"    static constexpr unsigned char file{language}[] = {{{','.join(map(str, file))}}};\n"
                     for language, file in files)
    records = ", ".join(f"{{{language}, file{language}}}" for language, _ in files)
    Path(output).write_text(f"""// Generated by tools/compile_texts.py.
#include "lang/library.h"

std::span<const sLangFileRecord> {Path(output).stem}()
{{
{arrays}    static constexpr sLangFileRecord records[] = {{{records}}};
    return records;
}}
""")


if __name__ == "__main__":
    main(*sys.argv[1:])
