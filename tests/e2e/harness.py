"""What the end-to-end tests and the benchmarks share: making packages, patching the program and reading the settings."""

import io
import os
import pathlib
import re
import shutil
import struct
import subprocess

PROJECT = pathlib.Path(__file__).resolve().parents[2]
PKGDECK = PROJECT / "build/x86_64/pkgdeck"
PKGDECK_I386 = PROJECT / "build/i386/pkgdeck"
RUN_I386 = PROJECT / "tests/support/run-i386"
SANDBOX_WITH_DISPLAY = [PROJECT / "tests/support/sandbox", PROJECT / "tests/support/with-display"]
SANDBOX_LAYERS = pathlib.Path("/dev/shm/.sandbox")
SANDBOX_CHANGES = PROJECT / "tests/support/sandbox-changes"

MANAGER = pathlib.Path("/usr/bin/pkgdeck")
SHARED_SETTINGS = pathlib.Path("/etc/pyxcfg/pyx")
BLOCK_AS_BUILT = b"<ICMDBLOCK>".ljust(8192, b"\0")
LAST_RECORD = struct.pack("<IH", 0xFFFFFFFF, 0)

USER_ID = 1234
USER_HOME = pathlib.Path("/tmp/user")


def changed_files():
    """The files that the test changed or added below /etc, /usr, /opt and /var, by path, in a sandbox."""
    listed = subprocess.run([SANDBOX_CHANGES], capture_output=True, text=True, check=True).stdout
    return set(listed.splitlines())


def run(*command, **options):
    """With the output captured as text."""
    return subprocess.run(command, capture_output=True, text=True, errors="replace", **options)


def mount_empty(folder, *options):
    """Mounts an empty tmpfs on the folder. A checkout below it stays in view, as the programs under test run from it."""
    project = os.open(PROJECT, os.O_RDONLY | os.O_DIRECTORY)
    try:
        run("mount", "-t", "tmpfs", *options, "empty", folder, check=True)
        if PROJECT.is_relative_to(folder):
            PROJECT.mkdir(parents=True)
            run("mount", "--no-canonicalize", "--rbind", f"/proc/{os.getpid()}/fd/{project}", PROJECT, check=True)
    finally:
        os.close(project)


def as_user():
    """The words that go before a command to run it as an ordinary user, whose home folder is made here.

    The checkout is closed to the user, as a umask of 077 closes it to all but the one who made it.
    """
    USER_HOME.mkdir(exist_ok=True)
    os.chown(USER_HOME, USER_ID, USER_ID)
    closed = 'mount -n -t tmpfs -o mode=700 closed "$0" && exec "$@"'
    return ["unshare", "-m", "sh", "-c", closed, PROJECT,
            "setpriv", f"--reuid={USER_ID}", f"--regid={USER_ID}", "--clear-groups", "env", f"HOME={USER_HOME}"]


def users_copy(program=PKGDECK):
    """A copy of the build's program that the ordinary user may run, in their home folder: the umask of whoever made the
    checkout or the build may close its folders and the program's mode to others."""
    as_user()
    copy = pathlib.Path(shutil.copy(program, USER_HOME))
    copy.chmod(0o755)
    return copy


def write_tree(folder, files):
    """`files` maps relative paths to texts or bytes."""
    for name, content in files.items():
        path = pathlib.Path(folder, name)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content.encode() if isinstance(content, str) else content)


def read_tree(folder):
    """The texts of all files, by relative path."""
    paths = pathlib.Path(folder).rglob("*")
    return {str(path.relative_to(folder)): path.read_text() for path in paths if path.is_file()}


def header_fields(installer):
    """The package's position in bytes, then the position and the length of each build in blocks."""
    return [int(field) for field in re.findall(rb'="(\d{9})"', installer[:installer.index(b"\n######\n")])]


def package_of(installer_path):
    installer = pathlib.Path(installer_path).read_bytes()
    return installer[header_fields(installer)[0]:]


def patch_program(output, package=b"", program=PKGDECK, named=None, offset=0, records=None):
    """Writes a copy of the program that installs the package appended to it, or the file `named`.

    `records`, given the block's position, can supply other restore records than the sound ones.
    """
    built = program.read_bytes()
    assert built.count(BLOCK_AS_BUILT) == 1
    position = built.index(BLOCK_AS_BUILT)
    mode, path, offset = (1, b"", len(built)) if named is None else (2, named.encode(), offset)
    block = struct.pack("<B255sIII", mode, path, offset, position, len(built))
    block += records(position) if records else struct.pack("<IH", position, 0) + LAST_RECORD
    output = pathlib.Path(output)
    output.write_bytes(built.replace(BLOCK_AS_BUILT, block.ljust(len(BLOCK_AS_BUILT), b"\0")) + package)
    output.chmod(0o755)
    return output


def read_settings(folder=SHARED_SETTINGS):
    """The values of one store as bytes, by key path."""
    def read_node(stream, key):
        yield key, stream.read(*struct.unpack("<H", stream.read(2)))
        while stream.read(1) == b"\1":
            name = stream.read(*stream.read(1)).rstrip(b"\0").decode()
            yield from read_node(stream, f"{key}/{name}")

    values = {}
    for path in pathlib.Path(folder).glob("[!.]*"):
        stream = io.BytesIO(path.read_bytes())
        assert stream.read(4) == b"PYXC"
        values.update(read_node(stream, path.name))
    return values


def write_settings(values, folder=SHARED_SETTINGS):
    """Writes a store's files anew with the values, by key path, as read_settings gives them."""
    files = {}
    for key, value in values.items():
        name, *path = key.split("/")
        node = files.setdefault(name, [b"", {}])
        for part in path:
            node = node[1].setdefault(part, [b"", {}])
        node[0] = value

    def encode(node):
        value, children = node
        names = ((name.encode(), child) for name, child in children.items())
        return struct.pack("<H", len(value)) + value + b"".join(
            b"\1" + bytes([len(name) // 4 * 4 + 4]) + name.ljust(len(name) // 4 * 4 + 4, b"\0") + encode(child)
            for name, child in names) + b"\0"

    for name, node in files.items():
        pathlib.Path(folder, name).write_bytes(b"PYXC" + encode(node))


def read_record(codename, folder=SHARED_SETTINGS):
    """By field; empty when the store has no such record."""
    prefix = f"install/{codename}/"
    return {key.removeprefix(prefix): value for key, value in read_settings(folder).items() if key.startswith(prefix)}


def recorded_files(record):
    return [record[f"file{index}"].decode() for index in range(*struct.unpack("<I", record["files"]))]


def packed_version(*parts):
    """As a record holds it."""
    return struct.pack("<4H", *reversed((*parts, 0, 0)[:4]))


class Packager:
    """Makes packages, each in a folder of its own below `folder`."""

    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def scenario(self, files=None, codename="tool", version="1.0", target=None, more="", sources=None):
        """Writes a scenario and gives its folder.

        `files` are installed; `sources` only lie beside the scenario, for the lines in `more`, which begin in the
        section [Install]. Without a `target`, the install folder is the user's choice or /usr/lib/<codename>.
        """
        self.count += 1
        folder = self.folder / str(self.count)
        lines = ["[General]", "langs = ENG", "[Software]", f'codename = "{codename}"', f'name = "{codename.title()}"',
                 f'version = "{version}"', f'folder = "{codename}"', 'group = "Utility;"', 'eula = "licence.index"',
                 *(["[Strings]", f'ENG.pgm = "{target}"'] if target else []),
                 "[Install]", *(['"files" = $pgm ""'] if files else []), more]
        write_tree(folder, {"scenario": "\n".join(lines) + "\n", "licence.index": 'ENG = "licence.txt"\n',
                            "licence.txt": "Use it as you like.", **(sources or {})})
        write_tree(folder / "files", files or {})
        return folder

    def installer(self, *arguments, **options):
        """The self-installing file of such a scenario."""
        return self.make(self.scenario(*arguments, **options), "scenario")

    def example(self):
        return self.make(PROJECT / "examples/hello", "hello.scenario")

    def make(self, folder, scenario):
        self.count += 1
        self.folder.mkdir(exist_ok=True)
        output = self.folder / f"{self.count}.run"
        result = run(PKGDECK, "make", scenario, output, PKGDECK_I386, cwd=folder)
        assert result.returncode == 0, result.stdout
        return output

    def silent(self, *arguments, **options):
        """A program that installs such a package when it is started with the word "silent"."""
        installer = self.installer(*arguments, **options)
        return patch_program(installer.with_suffix(".silent"), package_of(installer))


SCRIPT_GATE = pathlib.Path("/tmp/go")


def held_script(phase):
    """The scenario options of a package script, "pre" or "post", that waits until release_scripts() is called."""
    os.mkfifo(SCRIPT_GATE)
    return {"more": f'[Scripts]\n{phase} = "{phase}"', "sources": {phase: f"#!/bin/sh\nread line <{SCRIPT_GATE}\n"}}


def release_scripts(waiting=True):
    """Without `waiting`, releases only a script that waits already, and fails when none does."""
    gate = os.open(SCRIPT_GATE, os.O_WRONLY | (0 if waiting else os.O_NONBLOCK))
    try:
        os.write(gate, b"\n")
    finally:
        os.close(gate)


def install(program, launcher=()):
    """Runs a patched program's silent install and gives the exit code."""
    return subprocess.run([*launcher, program, "silent"]).returncode
