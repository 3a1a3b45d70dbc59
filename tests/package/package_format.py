"""A second implementation of the package format, which shares nothing with ours.

A body is a dictionary from section tag to content, in file order.
"""

import hashlib
import io
import struct
import zlib

IDENTITY, ICON, MENU, INSTALL, RUN, STRINGS, LANGUAGES, SETTINGS, WELCOME, README, EULA, DEPRECATES, FILES = range(1, 14)

# Fields are struct's letters, 't' a text, 'k' a padded key, 'd' a document and 'l' a list of languages.
RECORDS = {IDENTITY: "IIIItttt", ICON: "tt", WELCOME: "d", README: "Bd", EULA: "d"}
LISTS = {MENU: "tttttttB", INSTALL: "IIttl", RUN: "Btttt", STRINGS: "kt", SETTINGS: "tt", DEPRECATES: "tH"}


def seal(body, version=1):
    packed = zlib.compress(body, 9)
    return b"PYXSOPKG" + struct.pack("<BII", version, len(body), len(packed)) + hashlib.sha256(body).digest() + packed


def unseal(package):
    magic, version, size, packed_size, digest = struct.unpack("<8sBII32s", package[:49])
    body = zlib.decompress(package[49:])
    assert (magic, version, size, packed_size) == (b"PYXSOPKG", 1, len(body), len(package) - 49)
    assert digest == hashlib.sha256(body).digest()
    return body


def pack_field(kind, value):
    if kind == "l":
        return bytes([*value, 255])
    if kind not in "tkd":
        return struct.pack("<" + kind, value)
    data = value.encode(errors="surrogateescape") if isinstance(value, str) else value
    data += bytes(-len(data) % 4 if kind == "k" else 0)
    return pack_field("I" if kind == "d" else "H", len(data)) + data


def pack_record(kinds, values):
    return b"".join(pack_field(*field) for field in zip(kinds, values, strict=True))


def pack_list(kinds, records):
    return b"".join(b"\1" + pack_record(kinds, record) for record in records) + b"\0"


def pack_block(data, compress=False):
    stored = zlib.compress(data, 9)[2:-4] if compress else data or b"\0"
    return struct.pack("<II", len(data) * compress, len(stored)) + hashlib.sha256(data).digest() + stored


def pack_section(tag, content):
    if tag == LANGUAGES:
        return b"".join(bytes([language]) + pack_list("kt", strings) for language, strings in content) + b"\xff"
    if tag == FILES:
        return b"".join(pack_block(*block) for block in content) + bytes(8)
    return pack_list(LISTS[tag], content) if tag in LISTS else pack_record(RECORDS[tag], content)


def pack(sections):
    return b"".join(bytes([tag]) + pack_section(tag, content) for tag, content in sections.items()) + b"\0"


def read_field(stream, kind):
    if kind == "l":
        return list(iter(lambda: read_field(stream, "B"), 255))
    if kind == "d":
        return stream.read(read_field(stream, "I"))
    if kind in "tk":
        data = stream.read(read_field(stream, "H"))
        return (data.rstrip(b"\0") if kind == "k" else data).decode(errors="surrogateescape")
    return struct.unpack("<" + kind, stream.read(struct.calcsize(kind)))[0]


def read_record(stream, kinds):
    return tuple(read_field(stream, kind) for kind in kinds)


def read_list(stream, kinds):
    return [read_record(stream, kinds) for _ in iter(lambda: read_field(stream, "B"), 0)]


def read_block(stream, size, stored_size):
    digest, data = stream.read(32), stream.read(stored_size)
    data = zlib.decompress(data, -15) if size else b"" if digest == hashlib.sha256().digest() else data
    return data, size != 0


def read_section(stream, tag):
    if tag == LANGUAGES:
        return [(language, read_list(stream, "kt")) for language in iter(lambda: read_field(stream, "B"), 255)]
    if tag == FILES:
        return [read_block(stream, *sizes) for sizes in iter(lambda: read_record(stream, "II"), (0, 0))]
    return read_list(stream, LISTS[tag]) if tag in LISTS else read_record(stream, RECORDS[tag])


def read(package):
    """Also checks that we would have written the same body, which covers the padding and the blocks' digests."""
    body = unseal(package)
    stream = io.BytesIO(body)
    sections = {tag: read_section(stream, tag) for tag in iter(lambda: read_field(stream, "B"), 0)}
    assert pack(sections) == body
    return sections
