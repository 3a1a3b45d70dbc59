"""The make mode, and the shell script at the head of what it writes."""

import contextlib
import ctypes
import itertools
import os
import pathlib
import re
import resource
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import threading
import time
import zlib
from concurrent.futures import ThreadPoolExecutor

import pytest

from harness import (PKGDECK, PKGDECK_I386, PROJECT, RUN_I386, USER_ID, as_user, header_fields, install, mount_empty,
                     package_of, patch_program, read_record, run, users_copy)

sys.path.append(str(PROJECT / "tests/package"))
import package_format  # noqa: E402

HOSTILE_NAME = "-a 'b' \"c\" $(touch x) `touch y`\\\n"
# Stands for the manager: keeps its own file and its arguments.
RECORDER = 'cp "$0" /tmp/unpacked; stat -c %a "${0%/*}" >/tmp/folder-mode; printf "%s\\0" "$@" >/tmp/arguments; exit 42'


def padded(part):
    return part + b"#".ljust(32, b"\0")[:-len(part) % 32]


def test_file_holds_the_script_both_builds_and_the_package(packager):
    folder = packager.scenario({"a": "some text", "empty": ""})
    result = run(PKGDECK, "make", "scenario", "out", PKGDECK_I386, cwd=folder, check=True)
    assert result.stdout == (f"(i) Loading scenario... OK!\n(i) Using [{PKGDECK_I386}] as 32 bit pkgmgr;\n"
                             f"          [{PKGDECK}] as 64 bit pkgmgr.\n(i) DONE\n")

    installer = (folder / "out").read_bytes()
    script = installer[:installer.index(b"\n######\n") + 8]
    head, build64, build32 = map(padded, (script, PKGDECK.read_bytes(), PKGDECK_I386.read_bytes()))
    assert installer.startswith(head + build64 + build32)
    assert header_fields(installer) == [len(head + build64 + build32), len(head) // 32, len(build64) // 32,
                                        len(head + build64) // 32, len(build32) // 32]
    blocks = package_format.read(package_of(folder / "out"))[package_format.FILES]
    assert sorted(data for data, _ in blocks) == [b"", b"some text"]
    assert run("shellcheck", "-s", "sh", "-", input=script.decode()).stdout == ""


def test_failures_are_reported_and_spare_the_inputs(packager):
    folder = packager.scenario({"a": "1"}, sources={"section": "\n[Nothing]\n", "key": "[General]\nx = 1\n", "out": "old"})
    shutil.copy(PKGDECK_I386, folder / "build32")
    (folder / "link").symlink_to("build32")
    with open(folder / "huge", "wb") as file:
        file.write(PKGDECK_I386.read_bytes()[:64])
        file.truncate(10 ** 9)
    cases = [
        ("missing out build32", "(i) Loading scenario... FAIL (No source file)\n"),
        ("section out build32", "ERROR:\n - at line 1: Unknown section!\n"),
        ("key out build32", "ERROR:\n - at line 1: error code 5!\n"),
        ("scenario out files", "(e) Invalid path for 32bit binary: files\n"),
        ("scenario out huge", "(e) The binaries are too large\n"),
        ("scenario link build32", "(e) Creating target failed: link is the input build32\n"),
        ("scenario no/out build32",
         "(e) Creating target failed: cannot make a file in no: No such file or directory\n"),
        ("scenario /dev/full build32", "(e) Write failed: /dev/full: No space left on device\n"),
        ("scenario other /proc/self/mem", "(e) Reading /proc/self/mem failed\n"),
        # The script would run a text as a script, and a build of the other architecture not at all.
        ("scenario other /etc/hostname", "(e) Not a program for i386: /etc/hostname\n"),
        (f"scenario other {shlex.quote(str(PKGDECK))}", f"(e) Not a program for i386: {PKGDECK}\n"),
    ]
    for words, ending in cases:
        result = run(PKGDECK, "make", *shlex.split(words), cwd=folder)
        assert result.returncode == 1 and result.stdout.endswith(ending), result.stdout
    result = run(RUN_I386, PKGDECK_I386, "make", "scenario", "other", "build32", cwd=folder)
    assert result.returncode == 1 and result.stdout.endswith(f"(e) Not a program for x86-64: {PKGDECK_I386}\n")
    assert not (folder / "other").exists()
    assert (folder / "out").read_text() == "old"
    assert (folder / "build32").read_bytes() == PKGDECK_I386.read_bytes()


def snapshot(folder):
    """Every entry below the folder by relative path: a file's bytes, or where a link leads."""
    paths = sorted(pathlib.Path(folder).rglob("*"))
    return {str(path.relative_to(folder)): os.readlink(path) if path.is_symlink() else
            path.read_bytes() if path.is_file() else None for path in paths}


def test_an_output_that_is_an_input_by_any_path_is_refused_before_anything_changes(packager):
    folder = packager.scenario({"a.txt": "source", "b.txt": "other"}, more='[Scripts]\npre = "pre"',
                               sources={"pre": "#!/bin/sh\ntrue\n"})
    shutil.copy(PKGDECK_I386, folder / "build32")
    (folder / "link").symlink_to("files/a.txt")
    os.link(folder / "files/b.txt", folder / "hard")
    before = snapshot(folder)
    cases = [("files/a.txt", "files/a.txt"), ("./files//a.txt", "files/a.txt"), ("link", "files/a.txt"),
             ("hard", "files/b.txt"), ("licence.txt", "licence.txt"), ("licence.index", "licence.index"),
             ("pre", "pre"), ("scenario", "scenario"), ("build32", "build32")]
    for output, source in cases:
        result = run(PKGDECK, "make", "scenario", output, "build32", cwd=folder, timeout=60)
        assert result.returncode == 1, (output, result.stdout)
        assert result.stdout.endswith(f"(e) Creating target failed: {output} is the input {source}\n"), result.stdout
        assert snapshot(folder) == before, output


def is_installer(path):
    return path.read_bytes().startswith(b"#!/bin/sh\n")


def drafts(folder):
    return sorted(path.name for path in folder.iterdir() if path.name.endswith(".draft"))


# The signals that end a program by default and come from outside it, which make takes unless it was started ignoring
# them: a request to end, and the end of its processor time, a timer, a user's own and the system's.
ENDING_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGXCPU, signal.SIGALRM,
                  signal.SIGVTALRM, signal.SIGPROF, signal.SIGUSR1, signal.SIGUSR2, signal.SIGPOLL, signal.SIGPWR,
                  signal.SIGSTKFLT)


IN_CREATE, IN_Q_OVERFLOW = 0x100, 0x4000


@contextlib.contextmanager
def names_made_in(folder):
    """The names of what is made in the folder while the block runs, as the kernel tells them once it has run."""
    libc = ctypes.CDLL(None, use_errno=True)
    changes = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
    assert changes >= 0, os.strerror(ctypes.get_errno())
    try:
        assert libc.inotify_add_watch(changes, bytes(folder), IN_CREATE) >= 0, os.strerror(ctypes.get_errno())
        names = []
        yield names
        events = b""
        with contextlib.suppress(BlockingIOError):
            while True:
                events += os.read(changes, 1 << 16)
        while events:
            _, mask, _, size = struct.unpack_from("iIII", events)
            assert not mask & IN_Q_OVERFLOW
            names.append(events[16:16 + size].rstrip(b"\0").decode())
            events = events[16 + size:]
    finally:
        os.close(changes)


def limited(limits=(), ignored=()):
    """What a child runs before make: limits as (resource, soft limit) pairs, and signals that it ignores, as under
    nohup. It takes the others at their defaults, whatever these tests were started ignoring, as in a script's
    background job, which ignores an interrupt and a quit. It writes no core file, which would lie beside the output
    after a quit."""
    def prepare():
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        for kind, soft in limits:
            resource.setrlimit(kind, (soft, resource.getrlimit(kind)[1]))
        for number in ENDING_SIGNALS:
            signal.signal(number, signal.SIG_IGN if number in ignored else signal.SIG_DFL)
    return prepare


def ended_while_it_writes(folder, number, **options):
    """Stops make once its draft is there, hands it the signal and lets it go on; gives its exit code."""
    make = subprocess.Popen([PKGDECK, "make", "scenario", "out", PKGDECK_I386], cwd=folder, stdout=subprocess.DEVNULL,
                            preexec_fn=limited(**options))
    try:
        while not drafts(folder) and make.poll() is None:
            pass
        make.send_signal(signal.SIGSTOP)
        assert len(drafts(folder)) == 1
        make.send_signal(number)
        make.send_signal(signal.SIGCONT)
        return make.wait(timeout=120)
    finally:
        make.kill()
        make.wait()


# The number of the write system call on x86-64, the build that these tests run as make.
WRITE_CALL = 1


def full_pipe():
    """A pipe whose writer waits until the reader takes something, even for a byte."""
    reader, writer = os.pipe()
    os.set_blocking(writer, False)
    with contextlib.suppress(BlockingIOError):
        while True:
            os.write(writer, b"x")
    os.set_blocking(writer, True)
    return reader, writer


def wait_in_write(process, descriptor, seconds=60):
    """Until the process waits in a write to the descriptor, which the kernel tells by the system call that it is in;
    an assertion where it ends first or is not there in time."""
    call = pathlib.Path(f"/proc/{process.pid}/syscall")
    end = time.monotonic() + seconds
    while process.poll() is None and time.monotonic() < end:
        with contextlib.suppress(FileNotFoundError):
            if call.read_text().split()[:2] == [str(WRITE_CALL), hex(descriptor)]:
                return
    raise AssertionError(f"no write to {descriptor} that waits: {process.poll()}")


def ended_while_it_loads(folder, number, **options):
    """Holds make at its first message, which it writes before it reads the scenario, stops it there, hands it the
    signal and lets it go on; gives its exit code and what it said."""
    reader, writer = full_pipe()
    try:
        make = subprocess.Popen([PKGDECK, "make", "scenario", "out", PKGDECK_I386], cwd=folder, stdout=writer,
                                preexec_fn=limited(**options))
    finally:
        os.close(writer)
    with make, open(reader, "rb") as messages, ThreadPoolExecutor(1) as background:
        try:
            wait_in_write(make, 1)
            make.send_signal(signal.SIGSTOP)
            make.send_signal(number)
            said = background.submit(messages.read)
            make.send_signal(signal.SIGCONT)
            return make.wait(timeout=120), said.result().lstrip(b"x").decode()
        finally:
            make.kill()


def test_a_make_that_fails_or_is_ended_leaves_the_earlier_output_and_nothing_beside_it(packager):
    # Incompressible, so that make takes a while to write the package.
    folder = packager.scenario({f"part{number}": os.urandom(64 << 20) for number in range(4)})
    full = folder / "full"
    full.mkdir()
    mount_empty(full, "-o", "size=4m")

    beside = " (the new output is written beside the earlier one, which it replaces once whole)"
    failures = [  # the folder, limits on make, how it ends, its last line
        (full, [], 1, f"(e) Write failed: {full}/out: No space left on device{beside}\n"),
        (folder, [(resource.RLIMIT_AS, 600 << 20)], 1, "(e) Out of memory\n"),
        # Past the limit in the builds, and in the package.
        (folder, [(resource.RLIMIT_FSIZE, 4 << 20)], 1, f"(e) Write failed: {folder}/out: File too large\n"),
        (folder, [(resource.RLIMIT_FSIZE, 20 << 20)], 1, f"(e) Save failed: {folder}/out: File too large\n"),
        (folder, [(resource.RLIMIT_CPU, 1)], -signal.SIGXCPU, ""),
    ]
    for place, limits, code, ending in failures:
        (place / "out").write_text("earlier")
        result = subprocess.run([PKGDECK, "make", "scenario", place / "out", PKGDECK_I386], cwd=folder, text=True,
                                capture_output=True, timeout=120, preexec_fn=limited(limits))
        assert result.returncode == code and result.stdout.endswith(ending), (limits, result.stdout)
        assert not drafts(place) and (place / "out").read_text() == "earlier", limits

    # A shell's limit is a hard one too, at which the kernel kills make: make ends a second before, by the signal.
    with names_made_in(folder) as made:
        code = subprocess.run(["sh", "-c", 'ulimit -t 2 && exec "$0" "$@"', PKGDECK, "make", "scenario", "out",
                               PKGDECK_I386], cwd=folder, stdout=subprocess.DEVNULL, timeout=120,
                              preexec_fn=limited()).returncode
    assert code == -signal.SIGXCPU and any(name.endswith(".draft") for name in made), (code, made)
    assert not drafts(folder) and (folder / "out").read_text() == "earlier"

    # Each ends make as it would any program, once the draft has gone.
    for number in ENDING_SIGNALS:
        assert ended_while_it_writes(folder, number) == -number, number.name
        assert not drafts(folder) and (folder / "out").read_text() == "earlier", number.name
    # Only a kill leaves the draft.
    assert ended_while_it_writes(folder, signal.SIGKILL) == -signal.SIGKILL
    assert len(drafts(folder)) == 1 and (folder / "out").read_text() == "earlier"
    (folder / drafts(folder)[0]).unlink()
    # A hang-up that make was started ignoring stays ignored, and the new output takes the earlier one's place.
    assert ended_while_it_writes(folder, signal.SIGHUP, ignored=[signal.SIGHUP]) == 0
    assert not drafts(folder) and is_installer(folder / "out")


def test_a_signal_while_make_loads_the_scenario_ends_it_before_it_writes(packager):
    folder = packager.scenario({"a": "1"})
    for number in ENDING_SIGNALS:
        (folder / "out").write_text("earlier")
        code, said = ended_while_it_loads(folder, number)
        # Its first message never got through.
        assert code == -number and said == "", (number.name, code, said)
        assert not drafts(folder) and (folder / "out").read_text() == "earlier", number.name
    code, said = ended_while_it_loads(folder, signal.SIGHUP, ignored=[signal.SIGHUP])
    assert code == 0 and said.startswith("(i) Loading scenario... OK!\n") and said.endswith("(i) DONE\n"), said
    assert not drafts(folder) and is_installer(folder / "out")


def test_the_new_output_keeps_the_links_and_the_owner_of_the_earlier_one(packager):
    folder = packager.scenario({"a": "1"})
    (folder / "latest.run").symlink_to("made/1.run")
    (folder / "made").mkdir()
    (folder / "first").symlink_to("second")
    (folder / "second").symlink_to(folder / "made/2.run")
    (folder / "theirs.run").write_text("earlier")
    os.chown(folder / "theirs.run", USER_ID, USER_ID + 1)
    os.chmod(folder / "theirs.run", 0o640)
    os.link(folder / "theirs.run", folder / "hard.run")
    for output in "latest.run", "first", "theirs.run":
        run(PKGDECK, "make", "scenario", output, PKGDECK_I386, cwd=folder, check=True)
    assert os.readlink(folder / "latest.run") == "made/1.run" and is_installer(folder / "made/1.run")
    assert os.readlink(folder / "first") == "second" and is_installer(folder / "made/2.run")
    status = os.stat(folder / "theirs.run")
    assert (status.st_uid, status.st_gid, status.st_mode & 0o7777) == (USER_ID, USER_ID + 1, 0o640)
    assert is_installer(folder / "theirs.run") and (folder / "hard.run").read_text() == "earlier"
    assert not drafts(folder) and not drafts(folder / "made")


def test_the_new_output_keeps_the_set_id_bits_only_with_the_earlier_owner_and_group(packager):
    folder = packager.scenario({"a": "1"})
    program = users_copy()
    build32 = pathlib.Path(shutil.copy(PKGDECK_I386, program.with_name("pkgdeck-i386")))
    build32.chmod(0o755)
    shared = folder / "shared"
    shared.mkdir()
    shared.chmod(0o777)
    cases = [  # who makes it, the earlier file's owner, group and mode, the new file's
        ((), (USER_ID, USER_ID + 1, 0o6750), (USER_ID, USER_ID + 1, 0o6750)),
        (as_user(), (USER_ID, USER_ID, 0o6750), (USER_ID, USER_ID, 0o6750)),
        (as_user(), (0, 0, 0o6755), (USER_ID, USER_ID, 0o755)),
    ]
    for user, (owner, group, mode), kept in cases:
        output = shared / "out.run"
        output.write_text("earlier")
        os.chown(output, owner, group)
        os.chmod(output, mode)
        result = run(*user, program, "make", "scenario", output, build32, cwd=folder)
        assert result.returncode == 0, result.stdout
        status = os.stat(output)
        assert (status.st_uid, status.st_gid, status.st_mode & 0o7777) == kept, (oct(mode), oct(status.st_mode))
        assert is_installer(output) and not drafts(shared)


def test_an_output_that_no_new_file_can_take_is_refused_with_the_reason_before_the_draft(packager):
    folder = packager.scenario({"a": "1"})
    program = users_copy()
    build32 = program.with_name("pkgdeck-i386")
    shutil.copy(PKGDECK_I386, build32)
    build32.chmod(0o755)
    closed = folder / "closed"
    closed.mkdir()
    for name in "out", "mounted", "source":
        (closed / name).write_text("earlier")
        (closed / name).chmod(0o666)
    run("mount", "--bind", closed / "source", closed / "mounted", check=True)
    sticky = folder / "sticky"
    sticky.mkdir(mode=0o1777)
    sticky.chmod(0o1777)
    (sticky / "out").write_text("earlier")
    (sticky / "out").chmod(0o666)
    cases = [  # who makes it, the output, the reason
        (as_user(), "closed/out", f"cannot make a file in {closed}: Permission denied"),
        ((), "closed/mounted", "closed/mounted is a mount point, which no other file can replace"),
        (as_user(), "sticky/out", "sticky/out belongs to another user, in a folder where only a file's owner may "
                                  "replace it"),
        ((), "closed", "closed is a folder"),
        ((), "new/", "new/ names no file"),
    ]
    before = snapshot(folder)
    for user, output, reason in cases:
        result = run(*user, program, "make", "scenario", output, build32, cwd=folder)
        assert result.returncode == 1 and result.stdout.endswith(f"(e) Creating target failed: {reason}\n"), result
        assert snapshot(folder) == before, output


def test_an_output_that_the_messages_go_to_is_refused(packager):
    folder = packager.scenario({"a": "1"})
    make = [PKGDECK, "make", "scenario"]
    log = folder / "log"
    for output, into_log in ("/dev/stdout", False), ("/proc/self/fd/1", False), ("/dev/stdout", True), ("log", True):
        if into_log:
            with open(log, "w") as messages:
                result = subprocess.run([*make, output, PKGDECK_I386], cwd=folder, stdout=messages, timeout=60)
            said = log.read_text()
        else:
            result = run(*make, output, PKGDECK_I386, cwd=folder, timeout=60)
            said = result.stdout
        assert result.returncode == 1, (output, said)
        assert said.endswith(f"(e) Creating target failed: {output} is where make writes its messages\n"), said
        assert not drafts(folder)
    # As a packager at a terminal, where /dev/tty is the terminal too.
    for output in "/dev/tty", "/dev/stdout":
        result = run("script", "-qec", shlex.join(map(str, [*make, output, PKGDECK_I386])), "/dev/null", cwd=folder,
                     timeout=60)
        assert result.returncode == 1 and "is where make writes its messages" in result.stdout, result.stdout
        assert "ELF" not in result.stdout
    # Another stream, or a sink that takes both, is written as it comes.
    command = f"{shlex.join(map(str, make))} /dev/fd/3 {shlex.quote(str(PKGDECK_I386))} 3>&1 >/dev/null"
    piped = subprocess.run(command, shell=True, cwd=folder, capture_output=True, timeout=60)
    assert piped.returncode == 0 and piped.stdout.startswith(b"#!/bin/sh\n")
    assert subprocess.run([*make, "/dev/null", PKGDECK_I386], cwd=folder, stdout=subprocess.DEVNULL).returncode == 0


def test_make_packs_neither_its_output_nor_a_draft_of_it(packager):
    folder = packager.scenario(more='"." = $pgm "all"')

    def packed(output):
        run(PKGDECK, "make", "scenario", output, PKGDECK_I386, cwd=folder, check=True, timeout=60)
        body = package_format.read(package_of(folder / "out.run"))
        return sorted(entry[3] for entry in body[package_format.INSTALL])

    assert packed("out.run") == ["all/licence.index", "all/licence.txt", "all/scenario"]
    # Nor an earlier draft, nor the output through a link; but a file of the packager's named much like a draft.
    shutil.copy(folder / "out.run", folder / f"out.run.{'0' * 15}f.draft")
    (folder / "out.run.cafe.draft").write_text("mine")
    (folder / "latest.run").symlink_to("out.run")
    for output in "latest.run", "out.run":
        assert packed(output) == ["all/licence.index", "all/licence.txt", "all/out.run.cafe.draft", "all/scenario"]
    # A file of the packager's at that path is a source.
    (folder / "latest.run").unlink()
    (folder / "out.run").write_text("mine")
    result = run(PKGDECK, "make", "scenario", "out.run", PKGDECK_I386, cwd=folder, timeout=60)
    assert result.returncode == 1 and result.stdout.endswith("is the input ./out.run\n"), result.stdout
    assert (folder / "out.run").read_text() == "mine"


def test_a_place_that_names_no_file_is_refused_by_make_and_by_the_installer(packager):
    places = ['$pgm "a/"', '$pgm "."', '$pgm "./"', '$pgm ".."', '$pgm "a/.."', '"/opt/t" "a/"', '"/opt/t/" ""',
              f'$pgm "{"n" * 256}"']
    for place in places:
        folder = packager.scenario(more=f'"licence.txt" = {place}')
        result = run(PKGDECK, "make", "scenario", "out", PKGDECK_I386, cwd=folder)
        assert result.returncode == 1 and result.stdout.endswith(" - at line 10: error code 23!\n"), (place, result)
        assert not (folder / "out").exists()

    # As earlier versions made them.
    installer = packager.installer(more='"licence.txt" = $pgm "ab/cd"')
    body = package_format.unseal(package_of(installer))
    assert body.count(b"ab/cd") == 1
    for place in b"ab/..", b"ab/c/", b"ab/./":
        program = patch_program("/tmp/setup", package_format.seal(body.replace(b"ab/cd", place)))
        assert install(program) == 11, place
        assert not os.path.exists("/usr/lib/tool") and not read_record("tool")


def test_a_clash_that_a_later_text_makes_is_refused_at_the_text(packager):
    clash = '$d "m"\n"licence.txt" = "/srv" "m"'
    cases = [  # what follows, the line of the clash
        ('[Strings]\nd = "/srv"\n[Install]\n"licence.txt" = "/opt" "n"', 16),
        ('[Strings]\nENG.d = "/srv"', 16),
        ('[Strings]\nENG.d = "/opt"\nd = "/srv"\n[General]\nlangs = DEU', 19),
    ]
    for more, line in cases:
        folder = packager.scenario(more=f'[Strings]\nd = "/opt"\n[Install]\n"licence.txt" = {clash}\n{more}')
        result = run(PKGDECK, "make", "scenario", "out", PKGDECK_I386, cwd=folder)
        assert result.returncode == 1 and result.stdout.endswith(f" - at line {line}: error code 30!\n"), result.stdout


def rewrite_until(path, done):
    """Writes the file over in pieces of 5 MiB, at the same size, until the event is set."""
    piece_size = 5 << 20
    pieces = path.stat().st_size // piece_size
    with open(path, "r+b", buffering=0) as file:
        for turn in itertools.count():
            if done.is_set():
                return
            file.seek(0)
            for _ in range(pieces):
                file.write(bytes([turn % 256]) * piece_size)


def test_a_source_that_changes_while_it_is_read_or_that_is_too_large_is_refused(packager):
    folder = packager.scenario({"changing": bytes(200 << 20)})
    done = threading.Event()
    writer = threading.Thread(target=rewrite_until, args=(folder / "files/changing", done))
    writer.start()
    try:
        result = run(PKGDECK, "make", "scenario", "out", PKGDECK_I386, cwd=folder, timeout=120)
    finally:
        done.set()
        writer.join()
    assert result.returncode == 1 and result.stdout.endswith("error code 26!\n"), result.stdout

    # Refused before anything is read.
    # The last counts each file's entry too, which names where it goes.
    for sizes in [1 << 32], [(1 << 32) - 100], [2 << 30, 2 << 30], [4080 << 20], [(4080 << 20) - 41]:
        folder = packager.scenario({f"part{number}": b"" for number in range(len(sizes))})
        for number, size in enumerate(sizes):
            os.truncate(folder / f"files/part{number}", size)
        result = run(PKGDECK, "make", "scenario", "out", PKGDECK_I386, cwd=folder, timeout=120)
        assert result.returncode == 1 and result.stdout.endswith(": The package is too large!\n"), result.stdout
        assert not (folder / "out").exists()


# Inputs that are no regular file, a FIFO with no writer, which would hold make for good, or a device, and the code that
# refuses each.
NO_REGULAR_FILE_CASES = [  # the scenario's further lines, the code
    ('[Scripts]\npre = "ff"', 28),
    ('[Scripts]\npost = "ff"', 28),
    ('[Scripts]\npost = "zero"', 28),
    ('[Software]\neula = "ff"', 21),
    ('[Software]\neula = "ff.index"', 21),
    ('[Software]\neula = "zero.index"', 21),
    ('[Software]\neula = "picture.index"', 21),
    ('[Software]\nwelcome = "ff"', 19),
    ('[Software]\nreadme = "ff.index"', 20),
    ('"ff" = $pgm "ff"', 26),
    ('"zero" = $pgm "zero"', 26),
]


def test_an_input_that_is_no_regular_file_is_refused_at_once(packager):
    folder = packager.scenario(sources={"ff.index": 'ENG = "ff"', "zero.index": 'ENG = "zero"',
                                        "picture.index": 'ENG = "picture.txt"', "picture.txt": "<img src=./ff>"})
    os.mkfifo(folder / "ff")
    (folder / "zero").symlink_to("/dev/zero")
    for more, code in NO_REGULAR_FILE_CASES:
        (folder / "scenario").write_text((folder / "scenario").read_text().split("[Install]")[0] + f"[Install]\n{more}\n")
        result = run(PKGDECK, "make", "scenario", "out", PKGDECK_I386, cwd=folder, timeout=60)
        assert result.returncode == 1 and result.stdout.endswith(f"error code {code}!\n"), (more, result.stdout)
        assert not (folder / "out").exists(), more


def open_paths(process):
    """The paths of the files that the process has open, as the kernel names them: none once it has ended."""
    paths = set()
    with contextlib.suppress(FileNotFoundError):
        for link in pathlib.Path(f"/proc/{process.pid}/fd").iterdir():
            with contextlib.suppress(FileNotFoundError):
                paths.add(os.readlink(link))
    return paths


def make_while_it_reads(folder, source, change):
    """Stops make while it reads the source, makes the change and lets it go on; gives what make said. Make may be done
    with the source before it is stopped: then it tries again."""
    for _ in range(10):
        make = subprocess.Popen([PKGDECK, "make", "scenario", "out", PKGDECK_I386], cwd=folder, text=True,
                                stdout=subprocess.PIPE)
        with make:
            try:
                while make.poll() is None and str(source) not in open_paths(make):
                    pass
                make.send_signal(signal.SIGSTOP)
                if str(source) in open_paths(make):
                    change()
                    make.send_signal(signal.SIGCONT)
                    return make.communicate(timeout=60)[0]
            finally:
                make.kill()
    raise AssertionError("make was never stopped while it read the source")


def test_a_source_that_is_no_regular_file_once_it_is_packed_is_refused(packager):
    folder = packager.scenario({"a": "1", "b": "1"})
    changes = {"a FIFO": os.mkfifo, "a link to a device": lambda path: path.symlink_to("/dev/zero")}
    for name, change in changes.items():
        # Make packs a folder's files in the order in which it lists them, which a change of the folder may change.
        first, second = (folder / "files" / entry for entry in os.listdir(folder / "files"))
        os.truncate(first, 1 << 30)

        def replace():
            second.unlink()
            change(second)
        said = make_while_it_reads(folder, first, replace)
        assert said.endswith("error code 26!\n"), (name, said)
        assert not (folder / "out").exists(), name
        second.unlink()
        second.write_text("1")


def with_i386_build(installer, build):
    """Puts another file in the place of the i386 build, which make takes only when it is one."""
    content = installer.read_bytes()
    package_position, start64, _, start32, count32 = header_fields(content)
    new_count = len(padded(build)) // 32
    head = content[:start64 * 32]
    for old, new in (package_position, (start32 + new_count) * 32), (count32, new_count):
        head = head.replace(f'="{old:09}"'.encode(), f'="{new:09}"'.encode(), 1)
    installer.write_bytes(head + content[start64 * 32:start32 * 32] + padded(build) + content[package_position:])


@pytest.fixture
def recording_installer(packager, fake_programs):
    """A self-installing file with a hostile name, which starts the recorder in place of its i386 build."""
    folder = packager.scenario({"a": "1"}, sources={"recorder": f"#!/bin/sh\n[ $1 != version ] || exit 0\n{RECORDER}\n"})
    run(PKGDECK, "make", "scenario", HOSTILE_NAME, PKGDECK_I386, cwd=folder, check=True)
    with_i386_build(folder / HOSTILE_NAME, (folder / "recorder").read_bytes())
    fake_programs(uname="echo i686", sudo='exec "$@"', xhost='[ $# = 0 ] || echo "$@" >>/tmp/xhost')
    return folder / HOSTILE_NAME


def start(installer, shell="sh", user=()):
    result = run(*user, *shlex.split(shell), "--", installer.name, cwd=installer.parent)
    assert not list(pathlib.Path("/tmp").glob("pkgdeck.??????????"))
    return result


def assert_started(installer, result):
    assert result.returncode == 42 and result.stdout.endswith("Package Deck is exited with code 42\n"), result
    arguments = pathlib.Path("/tmp/arguments")
    assert arguments.read_text() == f"install\0{installer}\0{header_fields(installer.read_bytes())[0]:09}\0"
    arguments.unlink()
    unpacked = pathlib.Path("/tmp/unpacked")
    assert unpacked.read_bytes() == padded((installer.parent / "recorder").read_bytes())
    unpacked.unlink()
    assert pathlib.Path("/tmp/folder-mode").read_text() == "700\n"
    pathlib.Path("/tmp/folder-mode").unlink()


@pytest.mark.parametrize("shell", ["dash", "bash", "busybox sh"])
def test_script_passes_its_path_on_by_every_road(recording_installer, fake_programs, shell):
    os.symlink("/tmp/victim", "/tmp/pkgdeck")
    if shell == "busybox sh":
        # It prefers its own uname to the one on PATH.
        recording_installer.write_bytes(recording_installer.read_bytes().replace(b"= x86_64 ]", b"= x86_00 ]", 1))
    # Root has no need of sudo, which may well be missing.
    fake_programs(sudo="echo sudo: not found; exit 127")
    result = start(recording_installer, shell)
    assert_started(recording_installer, result)
    assert "Unpacking package deck...\nPackage Deck is exited" in result.stdout, result.stdout
    roads = [
        ({"sudo": 'exec "$@"'}, "Trying to start Package Deck via sudo\nPackage"),
        ({"sudo": "exit 1", "xhost": "exit 127"}, "Failed. Starting package deck as it is...\n"),
        ({"kdesudo": 'exec sh -c "$1"'}, "Stating Package Deck via kdesudo\n"),
        ({"gksudo": '[ "$1 $2" = "-D PYX Package Deck" ] && exec sh -c "$3"'}, "Stating Package Deck via gksudo\n"),
    ]
    for programs, message in roads:
        fake_programs(**programs)
        result = start(recording_installer, shell, as_user())
        assert_started(recording_installer, result)
        assert message in result.stdout
    assert pathlib.Path("/tmp/xhost").read_text() == "+si:localuser:root\n-si:localuser:root\n"
    assert os.path.islink("/tmp/pkgdeck") and not os.path.exists("/tmp/victim")


def test_script_copes_with_a_plain_dd_and_keeps_an_earlier_grant(recording_installer, fake_programs):
    fake_programs(dd='case "$*" in *iflag*) exit 1;; esac; exec /bin/dd "$@"',
                  xhost='[ $# = 0 ] && echo SI:localuser:root || touch /tmp/xhost')
    assert_started(recording_installer, start(recording_installer, user=as_user()))
    assert not os.path.exists("/tmp/xhost")


def test_script_runs_the_native_build_and_refuses_a_cut_file(packager, fake_programs):
    installer = packager.installer({"a": "1"})
    fake_programs(sudo='[ "$2" != version ] || exec "$@"', xhost="true")
    result = start(installer, user=as_user())
    assert result.returncode == 0 and "Assuming 64bit Linux\n" in result.stdout and "0001000E00000000\n" in result.stdout

    os.truncate(installer, 100_000)
    result = start(installer, user=as_user())
    assert result.returncode == 1 and result.stdout.endswith("Re-download package from the vendor!\n")


def test_script_says_where_its_copy_could_not_be_written(packager):
    installer = pathlib.Path("/opt/tool.run")
    shutil.copy(packager.installer({"a": "1"}), installer)
    mount_empty("/tmp", "-o", "size=1m")
    result = run("sh", installer)
    assert result.returncode == 1
    assert re.search(r"^Cannot write the copy of Package Deck to /tmp/pkgdeck\.\w{10}/pkgdeck\. Make room in /tmp",
                     result.stdout, re.M), result.stdout
    assert "vendor" not in result.stdout and not list(pathlib.Path("/tmp").glob("pkgdeck.*"))


def bilevel_png(width, height):
    """A grey PNG of one bit a pixel: about a hundred kilobytes for this many pixels."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    packer, row = zlib.compressobj(9), bytes(1 + (width + 7) // 8)
    data = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)) +
            chunk(b"IDAT", data) + chunk(b"IEND", b""))


def jbig2_page(width, height, region):
    """A page of that size with one generic region of `region` pixels a side and almost no coded data."""
    segments = [(48, 1, struct.pack(">4IBH", width, height, 0, 0, 0, 0)),
                (38, 1, struct.pack(">4I2B8b", region, region, 0, 0, 0, 0, 3, -1, -3, -1, 2, -2, -2, -2) +
                 bytes(20) + b"\xff\xac"),
                (49, 1, b""), (51, 0, b"")]
    headed = (struct.pack(">I3BI", number, kind, 0, page, len(data)) + data
              for number, (kind, page, data) in enumerate(segments))
    return b"\x97JB2\r\n\x1a\n" + struct.pack(">BI", 1, 1) + b"".join(headed)


def made_with_picture(packager, picture):
    """Runs make on a package whose licence page shows the picture, and gives its exit code and peak memory in kB."""
    folder = packager.scenario({"a": "1"}, sources={"licence.txt": "<img src=./picture>", "picture": picture})
    result = run("/usr/bin/time", "-f", "%M", PKGDECK, "make", "scenario", "out", PKGDECK_I386, cwd=folder, timeout=60)
    return result.returncode, int(result.stderr.split()[-1])


def test_pictures_that_declare_vast_sizes_cost_make_little(packager):
    assert made_with_picture(packager, bilevel_png(300, 200))[0] == 0
    for picture in [bilevel_png(30000, 30000), jbig2_page(46000, 46000, 20000),
                    pathlib.Path("/usr/libexec/installed-tests/gdk-pixbuf/test-images/gif-test-suite/max-codes.gif")
                    .read_bytes()]:
        code, peak = made_with_picture(packager, picture)
        assert code != 0 and peak < 300_000, (code, peak)
