"""The machine that each test starts from: one on which no pkgdeck is installed, whatever the real machine holds."""

import os
import pathlib

import pytest

from harness import (PROJECT, SANDBOX_CHANGES, USER_ID, changed_files, install, package_of, patch_program, run,
                     write_tree)

SANDBOX = PROJECT / "tests/support/sandbox"
SET_SETTING = PROJECT / "tools/set_setting.py"
INSTALLED = ["/usr/bin/pkgdeck", "/usr/share/pixmaps/pyx-soft-manager.png", "/etc/pyxcfg", "/usr/lib/hello",
             "/opt/apps/mine", "/usr/share/applications/pyx-hello.desktop",
             "/usr/share/applications/pyx-software-packages-management.desktop"]


def test_a_test_does_not_see_what_pkgdeck_installed_and_recorded_on_the_machine(packager):
    # As the demo's wizard does for root; the program lies where a test in a sandbox of this one still finds it.
    example = patch_program("/var/tmp/setup", package_of(packager.example()))
    assert install(example) == 0
    first_install = changed_files() - {"/var/tmp/setup"}
    run("/usr/bin/python3", SET_SETTING, "installer/update_url", "https://127.0.0.1:9/", check=True)
    # And an ordinary user's own install, recorded in their home.
    home, apps = pathlib.Path("/home/someone"), pathlib.Path("/opt/apps")
    for folder in home, apps:
        folder.mkdir()
        os.chown(folder, USER_ID, USER_ID)
    user = ["setpriv", f"--reuid={USER_ID}", f"--regid={USER_ID}", "--clear-groups", "env", f"HOME={home}"]
    assert install(packager.silent({"a": "1"}, codename="mine", target=apps / "mine"), user) == 0
    assert all(os.path.lexists(path) for path in INSTALLED)
    # What an install killed on its way leaves of the program's copy and entry, at names of its own.
    drafts = [f"{INSTALLED[0]}.0123456789abcdef.tmp", f"{INSTALLED[-1]}.0123456789abcdef.tmp"]
    for draft in drafts:
        pathlib.Path(draft).write_text("half")

    # A test that ran on this machine now.
    test = 'for path in "$@"; do [ ! -e "$path" ] || echo "$path"; done; /var/tmp/setup silent >/dev/null && "$0"'
    result = run(SANDBOX, "sh", "-c", test, SANDBOX_CHANGES, *INSTALLED, *drafts)
    assert result.returncode == 0, result.stderr
    assert set(result.stdout.splitlines()) == first_install


def test_the_sandbox_hides_only_the_files_and_links_that_records_name():
    """A record may name a folder, or hold what is no path: neither stops the sandbox or hides more than it should."""
    for name in "a", "b.tmp":
        write_tree("/usr/lib/odd", {name: "x"})
    pathlib.Path("/usr/lib/odd/link").symlink_to("a")
    pathlib.Path("/usr/lib/odd/folder").mkdir()
    fields = {"path": "/usr/lib/odd", "file0": "/usr/share", "file1": "/usr/lib/odd/a", "file2": "/usr/lib/odd/link",
              "file3": "/usr/lib/odd/folder", "file4": "/usr/lib/odd/b", "file5": "/usr/lib/odd/nothing",
              "shortc0": "/usr/lib/odd/zero byte/entry"}
    for store in pathlib.Path("/etc/pyxcfg/pyx"), pathlib.Path("/root/.pyx"):
        for field, text in fields.items():
            run(SET_SETTING, f"install/odd/{field}", text, store, check=True)
    records = pathlib.Path("/root/.pyx/install")
    records.write_bytes(records.read_bytes().replace(b"zero byte", b"zero\0byte"))
    assert whiteouts() == {"/etc/pyxcfg", "/usr/lib/odd/a", "/usr/lib/odd/b.tmp", "/usr/lib/odd/link"}


def test_the_sandbox_hides_the_files_of_roots_record_and_of_a_users_own_record_of_one_package():
    records = {pathlib.Path("/etc/pyxcfg/pyx"): {"path": "/opt/tool", "file0": "/opt/tool/theirs"},
               pathlib.Path("/home/someone/.pyx"): {"path": "/opt/mine", "file0": "/opt/mine/a", "file1": "/opt/mine/b"}}
    write_tree("/opt", {"tool/theirs": "x", "tool/kept": "x", "mine/a": "x", "mine/b": "x"})
    for store, fields in records.items():
        for field, text in fields.items():
            run(SET_SETTING, f"install/tool/{field}", text, store, check=True)
    assert whiteouts() == {"/etc/pyxcfg", "/opt/tool/theirs", "/opt/mine"}


def whiteouts():
    """The paths that sandbox-hide hides on this machine."""
    layers = pathlib.Path("/tmp/layers")
    for top in "etc", "usr", "opt", "var":
        (layers / top / "hide").mkdir(parents=True)
    result = run("/usr/bin/python3", PROJECT / "tests/support/sandbox-hide", layers)
    assert result.returncode == 0, result.stderr
    return {"/" + str(path.relative_to(layers)).replace("/hide", "", 1) for path in layers.rglob("*")
            if path.is_char_device()}


@pytest.mark.parametrize("told", [True, False], ids=["told", "untold"])
def test_a_sandbox_starts_in_a_sandbox_of_a_sandbox(told):
    """As a test's own sandbox does where the machine's folders are overlays already, as in a container: this test's
    folders are overlays, and overlays stack only two deep. A sandbox finds the one that it starts in by its mounts,
    also where the environment does not say so, as in a test of how the tests run."""
    untold = [] if told else ["env", "-u", "PKGDECK_TEST_SANDBOX"]
    command = f'echo x >/usr/probe && rm /etc/hostname && cat /usr/probe && "{SANDBOX_CHANGES}"'
    result = run(*untold, SANDBOX, *untold, SANDBOX, "sh", "-c", command)
    assert (result.returncode, result.stdout) == (0, "x\n/etc/hostname\n/usr/probe\n"), result.stderr
    assert not os.path.exists("/usr/probe") and os.path.exists("/etc/hostname")
