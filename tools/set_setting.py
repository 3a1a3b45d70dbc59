#!/usr/bin/python3
"""Usage: set_setting.py KEY TEXT [FOLDER]

Stores a text setting, such as installer/update_url, for the whole machine or in the store FOLDER (~/.pyx for one user).
Run it while pkgdeck is not running.
"""
import io
import os
import pathlib
import stat
import struct
import sys

MAGIC = b"PYXC"
CHILD, END = b"\1", b"\0"
NEW_FILE_MODE = 0o644


class Node:
    def __init__(self):
        self.value = b""
        self.children = {}

    def child(self, name):
        return self.children.setdefault(name, Node())

    def read(self, stream):
        self.value = stream.read(*struct.unpack("<H", stream.read(2)))
        while stream.read(1) == CHILD:
            self.child(stream.read(*stream.read(1)).rstrip(b"\0")).read(stream)

    def encode(self):
        children = (CHILD + bytes([len(name)]) + name + node.encode() for name, node in self.children.items())
        return struct.pack("<H", len(self.value)) + self.value + b"".join(children) + END


def main(key, text, folder="/etc/pyxcfg/pyx"):
    file_name, *names = key.split("/")
    path = pathlib.Path(folder, file_name)
    root = node = Node()
    if path.exists():
        stream = io.BytesIO(path.read_bytes())
        if stream.read(len(MAGIC)) != MAGIC:
            sys.exit(f"{path} is not a settings file")
        root.read(stream)
    for name in names:
        node = node.child(name.encode())
    node.value = text.encode()

    make_public_folders(path.parent)
    # The file keeps its owner and mode whatever the umask: a store that only root may read is of no use to the users.
    kept = path.stat() if path.exists() else None
    replacement = path.with_name(f".~{file_name}.set")
    replacement.unlink(missing_ok=True)
    descriptor = os.open(replacement, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, 0o600)
    with os.fdopen(descriptor, "wb") as file:
        file.write(MAGIC + root.encode())
        if kept:
            os.fchown(file.fileno(), kept.st_uid, kept.st_gid)
        os.fchmod(file.fileno(), stat.S_IMODE(kept.st_mode) if kept else NEW_FILE_MODE)
    replacement.replace(path)


def make_public_folders(folder):
    """With the parents that are missing, each open to every user.

    The mode is set through the new folder itself: whoever may write the folder above may have put a link in its place.
    """
    if folder.exists():
        return
    make_public_folders(folder.parent)
    folder.mkdir()
    try:
        descriptor = os.open(folder, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW)
    except OSError:
        descriptor = None
    try:
        if descriptor is None or os.fstat(descriptor).st_uid != os.geteuid():
            sys.exit(f"{folder} was replaced while it was made")
        os.fchmod(descriptor, 0o755)
    finally:
        if descriptor is not None:
            os.close(descriptor)


if __name__ == "__main__":
    main(*sys.argv[1:]) if len(sys.argv) in (3, 4) else sys.exit(__doc__)
