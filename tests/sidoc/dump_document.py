"""Prints the compiled document on standard input, a line for each record and table entry."""

import io
import struct
import sys
import zlib


def unpack(stream, layout):
    return struct.unpack("<" + layout, stream.read(struct.calcsize("<" + layout)))


def block(stream):
    return stream.read(*unpack(stream, "I"))


def inflated(stream):
    packed = block(stream)
    data = zlib.decompress(packed) if packed else b""
    assert not packed or packed == zlib.compress(data, 5)
    return io.BytesIO(data)


def has_more(stream):
    return stream.tell() < len(stream.getvalue())


HEAD = "bg:I br:B ml:H mr:H mt:H mb:H w:H h:H "
KINDS = {
    0: ("run", "fg:I font:H length:H"),
    1: ("picture", "image:H"),
    2: ("block", "fg:I font:H align:B"),
    3: ("run", "fg:I font:H length:H link:H"),
    4: ("picture", "image:H link:H"),
}
UNSET = dict(bg=0xFFFFFFFF, fg=0xFFFFFFFF, br=0, ml=0, mr=0, mt=0, mb=0, w=0xFFFF, h=0xFFFF, font=0xFFFF)


def print_records(stream, depth):
    while (kind := stream.read(1)[0]) != 0xFF:
        name, tail = KINDS[kind]
        names, codes = zip(*(field.split(":") for field in (HEAD + tail).split()))
        fields = dict(zip(names, unpack(stream, "".join(codes))))
        text = stream.read(fields.pop("length", 0)).decode()
        shown = [f"{key}={value:x}" for key, value in fields.items() if value != UNSET.get(key)]
        print(" " * depth + " ".join([name, *shown, text]).strip())
        if name == "block":
            print_records(stream, depth + 1)


document = io.BytesIO(sys.stdin.buffer.read())
assert document.read(8) == b"PYXHDOCF"
while (language := document.read(1)[0]) != 0xFF:
    print("language", language)
    records = inflated(document)
    print_records(records, 1)
    assert not has_more(records)
for font in struct.iter_unpack("<4H", inflated(document).read()):
    print("font", *font)
links = inflated(document)
while has_more(links):
    print("link", repr(links.read(*unpack(links, "H")).decode()))
images = io.BytesIO(block(document))
while has_more(images):
    print("image", block(images).hex())
assert not has_more(document)
