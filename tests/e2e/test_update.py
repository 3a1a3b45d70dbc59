"""From the update check through the download to the new version's installer, and all that must not get that far."""

import glob
import io
import os
import pathlib
import tarfile
import time

import pytest

from desktop import accept_licence, answer, click, eventually, exit_code, press, see, start, xdotool
from harness import (MANAGER, PROJECT, SCRIPT_GATE, as_user, install, packed_version, read_record, read_settings, read_tree,
                     release_scripts, run, write_tree)
from update_server import BEFORE_NETWORK_TIME_OUT, TRICKLE, UpdateServer, reply

TARGET = pathlib.Path("/opt/tool")
STARTED = pathlib.Path("/tmp/started")
SCRIPT = f"#!/bin/sh\ntouch {STARTED}\n".encode()
# Runs until release_scripts() is called.
HELD_SCRIPT = f"#!/bin/sh\ntouch {STARTED}\nread line <{SCRIPT_GATE}\n".encode()
PRIVATE_FOLDERS = "/tmp/pyxsopkg-*"

OFFER = "New version of Tool is available"
RETRY = "Do you want to retry downloading"
CANNOT_START = "unable to start update installation"
SERVER_ERROR = "Server of Updates returned an error"

UPDATE_BUTTON = 535, 270  # in the manager's window
WEB_SITE_LINK = 80, 331
DOWNLOAD_LINK = 80, 351


@pytest.fixture
def server(packager):
    assert install(packager.silent({"a": "old"}, target=TARGET)) == 0
    server = UpdateServer()
    server.offer("tool", "2.0", f"{server.https}/tool.tar", notes="Twice as useful")
    return server


def saved_file(name="tool.tar"):
    return pathlib.Path.home() / name


def chunked(body, after_data=b"\r\n", **headers):
    """The body in one chunk; `after_data` stands where the chunk's line end belongs."""
    lines = ["HTTP/1.1 200 OK", "Transfer-Encoding: chunked", *(f"{name}: {value}" for name, value in headers.items())]
    head = "".join(f"{line}\r\n" for line in lines).encode() + b"\r\n"
    return head + f"{len(body):x}\r\n".encode() + body + after_data + b"0\r\n\r\n"


def archive(*members, script=SCRIPT):
    """Each member is the attributes of a TarInfo; a regular file holds the script."""
    data = io.BytesIO()
    with tarfile.open(fileobj=data, mode="w") as tar:
        for attributes in members or [{}]:
            member = tarfile.TarInfo()
            for name, value in {"name": "setup", "mode": 0o755, **attributes}.items():
                setattr(member, name, value)
            member.size = len(script) if member.isreg() else 0
            tar.addfile(member, io.BytesIO(script))
    return data.getvalue()


def ask_to_install():
    saved_file().unlink(missing_ok=True)
    answer(OFFER)
    answer("All files")


def decline(updater):
    answer(OFFER, "Escape")
    assert exit_code(updater) == 0
    assert not STARTED.exists() and not glob.glob(PRIVATE_FOLDERS)


def escape_until_it_ends(updater):
    """Whichever of its windows is in front: the progress form may come late, and the updater ends with it."""
    def has_ended():
        if updater.poll() is not None:
            return True
        xdotool("key", "Escape")
        return False

    eventually(has_ended, seconds=BEFORE_NETWORK_TIME_OUT)


def test_manager_leads_from_the_update_mark_to_the_new_version(server, packager, fake_programs):
    fake_programs(sudo='exec "$@"')
    installer = packager.installer({"a": "new"}, version="2.0", target=TARGET)
    installer.chmod(0o755)
    run("tar", "czf", "/tmp/tool.tar.gz", installer.name, cwd=installer.parent, check=True)
    packed = pathlib.Path("/tmp/tool.tar.gz").read_bytes()
    server.replies["/tool.tar"] = reply(packed)

    manager = start(MANAGER)
    see("Update available")
    click(*UPDATE_BUTTON)
    see("Twice as useful")
    ask_to_install()
    assert exit_code(manager) == 0
    assert saved_file().read_bytes() == packed
    assert read_settings(pathlib.Path.home() / ".pyx")["installer/temp"] == bytes(pathlib.Path.home())

    accept_licence()
    answer("Installation completed successfully")
    assert read_tree(TARGET) == {"a": "new"}
    assert read_record("tool")["ver"] == packed_version(2, 0)


def test_cut_download_after_a_redirect_is_retried_and_unpacked_privately(server):
    os.mkfifo(SCRIPT_GATE)
    whole = archive({"name": ".", "type": tarfile.DIRTYPE}, {"mode": 0o4755, "uid": 1234}, script=HELD_SCRIPT)
    server.replies["/tool.tar"] = reply(b"moved", 302, location="./x/../mirror")
    server.replies["/mirror"] = [reply(whole + bytes(100), length=len(whole) + 200), reply(whole)]
    saved_file().write_text("earlier")
    updater = start(MANAGER, "update", "tool", "quite")
    answer(OFFER)
    answer("All files")
    answer("overwrite the existing file")
    see(RETRY)
    assert not STARTED.exists()
    press("Return")
    assert exit_code(updater) == 0
    eventually(STARTED.exists)
    assert saved_file().read_bytes() == whole
    (folder,) = map(pathlib.Path, glob.glob(PRIVATE_FOLDERS))
    unpacked = next(folder.rglob("setup")).stat()
    assert (folder.stat().st_mode & 0o777, unpacked.st_uid, unpacked.st_mode & 0o7000) == (0o700, 0, 0)
    # The installer runs from it, and then it goes.
    release_scripts()
    eventually(lambda: not folder.exists())


def test_the_download_replaces_a_file_of_another_user_and_never_writes_into_it(server):
    # Every user may write in the folder, and no sticky bit keeps one from replacing another's file.
    folder = pathlib.Path("/tmp/shared")
    folder.mkdir()
    folder.chmod(0o777)
    run(PROJECT / "tools/set_setting.py", "installer/temp", str(folder), pathlib.Path.home() / ".pyx", check=True)
    whole = archive()
    server.replies["/tool.tar"] = reply(whole)
    planted = folder / "tool.tar"
    run(*as_user(), "sh", "-c", f"umask 0; echo mine >{planted}", check=True)
    with planted.open("rb") as kept_open:  # as that user would keep it
        updater = start(MANAGER, "update", "tool", "quite")
        answer(OFFER)
        answer("All files")
        answer("overwrite the existing file")
        assert exit_code(updater) == 0
        eventually(STARTED.exists)
        assert kept_open.read() == b"mine\n"
    assert (planted.stat().st_uid, planted.read_bytes()) == (0, whole)
    assert sorted(folder.iterdir()) == [planted]


@pytest.mark.parametrize("name", ["tool.tar", "t" * 240 + ".tar"], ids=["usual name", "name of 244 letters"])
def test_the_download_goes_on_whatever_names_another_user_made_beside_it(server, name):
    """In /tmp, where every user may make files, even those named for the manager's process, whose id is public."""
    folder = pathlib.Path("/tmp")
    run(PROJECT / "tools/set_setting.py", "installer/temp", str(folder), pathlib.Path.home() / ".pyx", check=True)
    server.offer("tool", "2.0", f"{server.https}/{name}")
    whole = archive()
    server.replies[f"/{name}"] = reply(whole)
    updater = start(MANAGER, "update", "tool", "quite")
    taken = [folder / f"{name}.{updater.pid}-{number}.part" for number in range(100)]
    taken = [path for path in taken if len(path.name) <= 255]
    if taken:
        run(*as_user(), "touch", *taken, check=True)
    answer(OFFER)
    answer("All files")
    assert exit_code(updater) == 0
    eventually(STARTED.exists)
    assert (folder / name).read_bytes() == whole
    assert sorted(folder.glob("*.part")) == sorted(taken)


def test_an_update_removes_what_earlier_ones_left(server):
    """Folders whose keeper has gone, and others once they are a day old; another user's, a link to a folder elsewhere,
    and one that may still be in use without a keeper, stay."""
    server.replies["/tool.tar"] = reply(archive())
    write_tree("/tmp/pyxsopkg-kept-left", {"contents/setup": SCRIPT})
    write_tree("/tmp/pyxsopkg-in-use", {"contents/setup": SCRIPT})
    write_tree("/tmp/pyxsopkg-forgotten", {"contents/setup": SCRIPT})
    two_days_ago = time.time() - 2 * 24 * 60 * 60
    os.utime("/tmp/pyxsopkg-forgotten", (two_days_ago, two_days_ago))
    others = pathlib.Path("/tmp/pyxsopkg-others")
    others.mkdir()
    os.chown(others, 1234, 1234)
    elsewhere = pathlib.Path("/tmp/elsewhere")
    write_tree(elsewhere, {"kept": "x"})
    pathlib.Path("/tmp/pyxsopkg-link").symlink_to(elsewhere)
    updater = start(MANAGER, "update", "tool", "quite")
    ask_to_install()
    assert exit_code(updater) == 0
    eventually(STARTED.exists)
    # Its own folder goes too, once the installer has ended.
    stay = ["/tmp/pyxsopkg-in-use", "/tmp/pyxsopkg-link", str(others)]
    eventually(lambda: sorted(glob.glob(PRIVATE_FOLDERS)) == stay, lambda: f"left: {glob.glob(PRIVATE_FOLDERS)}")
    assert read_tree(elsewhere) == {"kept": "x"}


def test_faulty_downloads_start_nothing(server):
    write_tree("/tmp", {"elsewhere": SCRIPT})
    pathlib.Path("/tmp/elsewhere").chmod(0o755)
    server.replies["/sound"] = reply(archive())
    cases = [
        (reply(status=302, Location=f"{server.impostor}/sound"), RETRY),
        (reply(status=302, Location=f"{server.http}/sound"), CANNOT_START),
        (reply(status=302), SERVER_ERROR),
        (reply(archive(), 404), SERVER_ERROR),
        (reply(archive()[:520]), CANNOT_START),
        (reply(archive({"mode": 0o644}, {"name": "link", "type": tarfile.SYMTYPE, "linkname": "/tmp/elsewhere"})),
         CANNOT_START),
        # Redirects that lead nowhere, and replies that are not what they claim.
        (reply(status=302, Location="/again"), SERVER_ERROR),
        (reply(status=301, Location="#fragment"), SERVER_ERROR),
        (reply(status=307, Location="ftp://localhost/sound"), SERVER_ERROR),
        (reply(status=303, Location="https://"), SERVER_ERROR),
        (chunked(archive(), after_data=b"ZZ"), RETRY),
        (reply(archive(), length=hex(len(archive()))), RETRY),
    ]
    server.replies["/again"] = reply(status=302, Location="/sound")
    updater = start(MANAGER, "update", "tool")
    for server.replies["/tool.tar"], message in cases:
        ask_to_install()
        answer(message, "Escape")
    decline(updater)


@pytest.mark.parametrize("plain", ["check", "download"])
def test_plain_http_saves_the_file_and_starts_nothing(server, plain):
    if plain == "check":
        server.use_for_checks(server.http)
    else:
        server.offer("tool", "2.0", f"{server.http}/tool.tar")
    server.replies["/tool.tar"] = reply(archive())
    updater = start(MANAGER, "update", "tool")
    ask_to_install()
    answer(CANNOT_START)
    decline(updater)
    assert saved_file().read_bytes() == archive()


def test_stalled_download_can_be_cancelled(server):
    server.replies["/tool.tar"] = None
    updater = start(MANAGER, "update", "tool")
    ask_to_install()
    eventually(lambda: "/tool.tar" in server.requests)
    escape_until_it_ends(updater)
    assert exit_code(updater) == 0


def test_a_server_that_sends_a_byte_now_and_then_ends_the_check_within_its_deadline(server):
    server.replies["/check?id=tool&os=lin"] = TRICKLE
    assert start(MANAGER, "update", "tool", "quite").wait(90) == 1


def test_the_check_skips_interim_replies_and_takes_no_chunks(server):
    check = "/check?id=tool&os=lin"
    offered = server.replies[check]
    body = offered.split(b"\r\n\r\n", 1)[1]
    server.replies[check] = b"HTTP/1.1 100 Continue\r\n\r\n" + offered
    decline(start(MANAGER, "update", "tool"))
    for server.replies[check] in [chunked(body, **{"Content-Length": len(body)}), reply(body, length=hex(len(body)))]:
        updater = start(MANAGER, "update", "tool")
        answer("Unable to get update information")
        assert exit_code(updater) == 1


def test_links_open_only_web_addresses(server, fake_programs):
    fake_programs(**{name: 'echo "$*" >> /tmp/opened' for name in ("xdg-open", "gnome-open")})
    server.offer("tool", "2.0", f"{server.https}/tool.tar", web_site=f"touch {STARTED}")
    updater = start(MANAGER, "update", "tool")
    see(OFFER)
    opened = pathlib.Path("/tmp/opened")
    download = f"{server.https}/tool.tar\n"
    # Back from the Install button, which has the focus, Return and space open the links as clicks do.
    press("shift+Tab", "Return", "shift+Tab", "space")
    eventually(lambda: opened.exists() and opened.read_text() == download)
    click(*WEB_SITE_LINK)
    click(*DOWNLOAD_LINK)
    eventually(lambda: opened.read_text() == download * 2)
    decline(updater)
    assert opened.read_text() == download * 2


def test_update_mode_tells_why_there_is_no_offer(server, packager):
    assert install(packager.silent({"a": "a"}, codename="a&b c")) == 0
    server.offer("a%26b%20c", "1.0")
    for address, codename, code, message in [
        (server.https, "a&b c", 0, "Update for this software is not required"),
        (server.https, "tool/ver", 1, "invalid Software Package ID"),
        (server.impostor, "tool", 1, "Unable to get update information"),
    ]:
        server.use_for_checks(address)
        assert exit_code(start(MANAGER, "update", codename, "quite")) == code
        updater = start(MANAGER, "update", codename)
        answer(message)
        assert exit_code(updater) == code
