"""A path that another package's record lists is never this package's to remove or replace: not by an uninstall, an
upgrade's drop, the recovery of leftovers, nor the undo or finish of work that was cut short."""

import contextlib
import fcntl
import os
import pathlib
import re
import shutil
import signal
import stat
import subprocess

import pytest

from desktop import PATIENCE_SECONDS, accept_licence, answer, eventually, exit_code, press, see, start
from harness import (PKGDECK, held_script, install, packed_version, read_record, read_settings, read_tree,
                     recorded_files, release_scripts, run, write_settings)
from test_installs_at_once import (SHARED, SHARED_SETTINGS, ancestors, first_call, go_on, let_go_at_last,
                                   start_afresh, stopped_at_call, yes_to_all)

FIRST_TRACE, SECOND_TRACE = pathlib.Path("/tmp/first.trace"), pathlib.Path("/tmp/second.trace")


def package(packager, codename, files, version="1.0", **options):
    return packager.silent(files, codename=codename, version=version, target=SHARED, **options)


def assert_records_true(packages):
    """Every file that a record lists holds that package's own text, and nothing lies in the folder that no record
    lists: no draft and no file set aside."""
    listed = set()
    for codename, files in packages.items():
        record = read_record(codename)
        for path in recorded_files(record) if record else []:
            name = os.path.relpath(path, SHARED)
            assert (SHARED / name).read_text() == files[name], f"{codename}'s {name}"
            listed.add(name)
    assert sorted(read_tree(SHARED) if SHARED.exists() else {}) == sorted(listed)


def traced(pattern):
    """What matches a path in strace's trace: the path as it stands, with whatever follows it up to a quote or a
    bracket, so that a blank in it can't cut it."""
    return rf"{re.escape(str(pattern))}[^\"<>]*"


SAME = {"first": {"x": "same", "a": "a"}, "second": {"x": "same", "b": "b"}}


@pytest.mark.parametrize("then", ["the uninstall", "an upgrade that drops it"])
def test_a_file_that_two_packages_ship_stays_while_either_lists_it(packager, then):
    start_afresh()
    assert install(package(packager, "first", SAME["first"])) == 0
    assert install(package(packager, "second", SAME["second"])) == 0
    assert str(SHARED / "x") in recorded_files(read_record("first"))
    if then == "the uninstall":
        assert yes_to_all(PKGDECK, "uninstall", "first") == 0
        assert not read_record("first")
    else:
        assert install(package(packager, "first", {"a": "new a"}, version="2.0")) == 0
    assert read_tree(SHARED) == {"x": "same", "b": "b", **({} if then == "the uninstall" else {"a": "new a"})}
    # Once the last record that lists it goes, the file goes too.
    assert yes_to_all(PKGDECK, "uninstall", "second") == 0
    assert "x" not in (read_tree(SHARED) if SHARED.exists() else {})


OLD_DRAFT_NAMES = {"x.tmp": "second's x.tmp", "x.bkp": "second's x.bkp", "b": "b"}


@pytest.mark.parametrize("before", [[], ["first"]], ids=["a first install", "an upgrade"])
def test_an_install_leaves_another_packages_files_at_the_names_of_old_drafts(packager, before):
    start_afresh()
    for _ in before:
        assert install(package(packager, "first", {"x": "old x"})) == 0
    assert install(package(packager, "second", OLD_DRAFT_NAMES)) == 0
    assert install(package(packager, "first", {"x": "first's x"}, version="2.0")) == 0
    assert read_tree(SHARED) == {**OLD_DRAFT_NAMES, "x": "first's x"}
    assert_records_true({"first": {"x": "first's x"}, "second": OLD_DRAFT_NAMES})


def test_the_finish_of_a_killed_upgrade_leaves_a_dropped_path_that_another_package_took(packager):
    """The upgrade drops d and is killed as it deletes its old x, once its record is saved; another package installs
    a d of its own before the upgrade's next run finishes the work."""
    old = package(packager, "first", {"x": "old x", "d": "first's d"})
    new = package(packager, "first", {"x": "new x"}, version="2.0")

    def installed():
        start_afresh()
        assert install(old) == 0

    killed_at = first_call(new, "unlink", rf'unlink\("{traced(SHARED / "x.")}\.bkp"\)', installed)
    installed()
    assert install(new, ["strace", "-o", "/dev/null", "-e", f"inject=unlink:signal=KILL:when={killed_at}"]) == -9
    assert not (SHARED / "d").exists()
    assert install(package(packager, "second", {"d": "second's d"})) == 0
    # 12: the upgrade was whole but for its clean-up.
    assert install(new) == 12
    assert_records_true({"first": {"x": "new x"}, "second": {"d": "second's d"}})


def runs_its_script(process):
    """Whether the install has started its script, which has the target folder as its argument."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        with contextlib.suppress(OSError):
            if int(pid) != process.pid and process.pid in ancestors(int(pid)) and \
                    str(SHARED).encode() in pathlib.Path(f"/proc/{pid}/cmdline").read_bytes().split(b"\0"):
                return True
    return False


def released(process):
    """Lets a waiting script go on; true too when the install has ended."""
    try:
        release_scripts(waiting=False)
        return True
    except OSError:
        return process.poll() is not None


def test_a_file_put_where_the_comparison_found_nothing_fails_the_install(packager):
    """The first install has compared and runs its script when the second puts its x in place."""
    start_afresh()
    first = subprocess.Popen([package(packager, "first", {"x": "first's x", "a": "a"}, **held_script("pre")), "silent"])
    try:
        eventually(lambda: runs_its_script(first) or first.poll() is not None, lambda: "the script did not start")
        assert install(package(packager, "second", {"x": "second's x"})) == 0
    finally:
        eventually(lambda: released(first), lambda: "the script does not read")
    # 10: another package put its file at a target meanwhile.
    assert first.wait(PATIENCE_SECONDS) == 10
    assert not read_record("first")
    assert_records_true({"second": {"x": "second's x"}})


def test_a_wizard_that_waits_on_its_licence_while_another_package_puts_a_file_at_its_target_fails_whole(packager):
    start_afresh()
    wizard = start("sh", packager.installer({"x": "first's x", "a": "a"}, codename="first", target=SHARED))
    see("End User License Agreement")
    assert install(package(packager, "second", {"x": "second's x"})) == 0
    accept_licence()
    answer(f"Installation was stopped and undone: while it ran, another program put a file at {SHARED}/x")
    assert exit_code(wizard) == 1
    assert not read_record("first")
    assert_records_true({"second": {"x": "second's x"}})


def renames_of_a_thread(trace, matching):
    """The count of the matching rename among those of its thread, from a trace of strace -f."""
    counts = {}
    for line in trace.read_text().splitlines():
        thread, call = line.split(maxsplit=1)
        counts[thread] = counts.get(thread, 0) + call.startswith("rename(")
        if re.match(matching, call):
            return counts[thread]
    raise AssertionError(f"no rename matches {matching}")


def test_a_killed_uninstall_whose_freed_path_another_package_took_leaves_one_owner(packager):
    """The first package's uninstall is stopped once it has moved x aside, the second installs its x, and the
    uninstall is killed; the first package's next install then finds the second's x in its way."""
    first = package(packager, "first", {"x": "first's x", "a": "a"})
    moved_aside = rf'rename\("{SHARED}/x", "{traced(SHARED / "x.")}\.bkp"\)'
    start_afresh()
    assert install(first) == 0
    assert yes_to_all("strace", "-f", "-o", FIRST_TRACE, "-e", "trace=rename", PKGDECK, "uninstall", "first") == 0
    when = renames_of_a_thread(FIRST_TRACE, moved_aside)

    start_afresh()
    assert install(first) == 0
    FIRST_TRACE.unlink()
    tracer = subprocess.Popen(["strace", "-f", "-o", FIRST_TRACE, "-e", "trace=rename", "-e",
                               f"inject=rename:signal=STOP:when={when}", PKGDECK, "uninstall", "first"])
    try:
        answer("Are you sure you want to remove this package")
        eventually(lambda: "--- stopped by SIGSTOP ---" in FIRST_TRACE.read_text() or tracer.poll() is not None,
                   lambda: "the uninstall did not stop")
        assert tracer.poll() is None and not (SHARED / "x").exists()
        assert install(package(packager, "second", {"x": "second's x"})) == 0
    finally:
        with contextlib.suppress(OSError):
            os.kill(int(pathlib.Path(f"/proc/{tracer.pid}/task/{tracer.pid}/children").read_text().split()[0]),
                    signal.SIGKILL)
        tracer.wait(PATIENCE_SECONDS)
    # 10: a file in the way.
    assert install(first) == 10
    assert_records_true({"first": {"a": "a"}, "second": {"x": "second's x"}})
    assert recorded_files(read_record("first")) == [str(SHARED / "a")]


def test_a_cancelled_uninstall_whose_freed_path_another_package_took_leaves_one_owner(packager):
    """The uninstall has moved x aside when it finds the package's last file in use; the second package installs its
    x while the question is open, and the user gives up."""
    files = {"a": "a", "x": "first's x", "z": "z"}
    start_afresh()
    assert install(package(packager, "first", files)) == 0
    # Files go in the order of the record, in which x lies in the middle, as it does in the package's folder.
    listed = recorded_files(read_record("first"))
    in_use = pathlib.Path(listed[-1])
    assert listed[1] == str(SHARED / "x"), listed
    run("mount", "--bind", in_use, in_use, check=True)
    run("mount", "-o", "remount,bind,ro", in_use, check=True)
    try:
        uninstall = subprocess.Popen([PKGDECK, "uninstall", "first"])
        answer("Are you sure you want to remove this package")
        see("Failed to delete the existing file")
        assert not (SHARED / "x").exists()
        assert install(package(packager, "second", {"x": "second's x"})) == 0
        press("Escape")
        answer("Uninstallation procedure was canceled")
        assert uninstall.wait(PATIENCE_SECONDS) == 1
    finally:
        run("umount", in_use, check=True)
    assert recorded_files(read_record("first")) == [listed[0], listed[2]]
    assert_records_true({"first": files, "second": {"x": "second's x"}})


# The kernel's numbers of the loop devices' control and of each loop device, and the control's request for a free one.
LOOP_CONTROL, LOOP_MAJOR, GET_FREE_LOOP = os.makedev(10, 237), 7, 0x4C82
# Below the sandbox's own /tmp, and so gone with it.
LOOP_NODES = pathlib.Path("/tmp/loop-nodes")


def device_node(path, kind, number):
    """The machine's node at the path where it has one, as with udev or a devtmpfs, or else one made in the sandbox, as
    root may do where the /dev of a chroot or a container has none. Where neither can be had, the test fails rather
    than pass untried."""
    if path.exists():
        return path
    made = LOOP_NODES / path.name
    if not made.exists():
        LOOP_NODES.mkdir(exist_ok=True)
        try:
            os.mknod(made, kind | 0o600, number)
        except PermissionError as error:
            pytest.fail(f"root may make no device node here, and /dev has no {path.name}: {error}")
    return made


def free_loop_device():
    control = device_node(pathlib.Path("/dev/loop-control"), stat.S_IFCHR, LOOP_CONTROL)
    try:
        with open(control, "rb+", buffering=0) as handle:
            number = fcntl.ioctl(handle, GET_FREE_LOOP)
    except OSError as error:
        pytest.fail(f"the kernel gives no loop device: {error}")
    return device_node(pathlib.Path(f"/dev/loop{number}"), stat.S_IFBLK, os.makedev(LOOP_MAJOR, number))


def attached_loop_device(image):
    """A loop device of the image's own. Another test, in another sandbox, may take the free one first."""
    for _ in range(10):
        device = free_loop_device()
        if run("losetup", device, image).returncode == 0:
            return device
    pytest.fail("each free loop device was taken before the image was set on it")


@contextlib.contextmanager
def ext4_at(folder):
    """A fresh ext4 file system on a loop device of its own, mounted at the folder: a freed inode number goes to the
    next file made there."""
    image = pathlib.Path("/tmp/shared.ext4")
    run("truncate", "-s", "32M", image, check=True)
    run("mkfs.ext4", "-q", "-F", image, check=True)
    device = attached_loop_device(image)
    try:
        folder.mkdir(parents=True, exist_ok=True)
        run("mount", device, folder, check=True)
        try:
            yield
        finally:
            run("umount", folder, check=True)
    finally:
        run("losetup", "-d", device, check=True)


def without_loop_devices():
    """Lays over /dev, in the sandbox, one with the usual nodes and no loop device, as a chroot's or a container's may
    be. The sandbox's own scratch folder stays in view."""
    staged = pathlib.Path("/tmp/dev")
    staged.mkdir()
    run("mount", "-t", "tmpfs", "-o", "mode=755", "dev", staged, check=True)
    for name in ("null", "zero", "full", "random", "urandom", "tty"):
        (staged / name).touch()
        run("mount", "--bind", f"/dev/{name}", staged / name, check=True)
    for name in ("pts", "shm"):
        (staged / name).mkdir()
        run("mount", "--rbind", f"/dev/{name}", staged / name, check=True)
    for name, target in (("fd", "/proc/self/fd"), ("stdin", "/proc/self/fd/0"), ("stdout", "/proc/self/fd/1"),
                         ("stderr", "/proc/self/fd/2")):
        (staged / name).symlink_to(target)
    run("mount", "--move", staged, "/dev", check=True)
    assert not list(pathlib.Path("/dev").glob("loop*"))


# Where the second install is stopped, if at all, once its x is in place: its journal's write that follows.
AFTER_ITS_RENAME = ("write", rf"write\(\d+<{SHARED_SETTINGS}/\.~second\.journal\.new>", 3)


@pytest.mark.parametrize("second_stopped, then, own_dev", [
    (False, "install", False), (False, "uninstall", False), (True, "install", False), (False, "install", True)],
    ids=["after the second install", "then the uninstall", "before the second's record",
         "after the second install, in a /dev without loop devices"])
def test_a_reused_inode_number_does_not_make_another_packages_file_this_packages_own(packager, second_stopped, then,
                                                                                      own_dev):
    """The first install is killed once its x is in place; the stray x is deleted by hand, and the second package's
    x gets its inode number."""
    if own_dev:
        without_loop_devices()
    first = package(packager, "first", {"x": "first's x"})
    second = package(packager, "second", {"x": "second's x"})
    with ext4_at(SHARED):
        killed_at = first_call(first, "write", rf"write\(\d+<{SHARED_SETTINGS}/\.~first\.journal\.new>", nth=3)

        def after_the_kill():
            start_afresh()
            killer = ["strace", "-o", "/dev/null", "-e", f"inject=write:signal=KILL:when={killed_at}"]
            assert install(first, killer) == -9
            (SHARED / "x").unlink()

        # What the kill left changes what the second install writes.
        second_at = first_call(second, *AFTER_ITS_RENAME[:2], after_the_kill, nth=AFTER_ITS_RENAME[2])
        start_afresh()
        assert install(first, ["strace", "-o", "/dev/null", "-e", f"inject=write:signal=KILL:when={killed_at}"]) == -9
        inode = (SHARED / "x").stat().st_ino
        (SHARED / "x").unlink()
        stopped = []
        with let_go_at_last(stopped):
            if second_stopped:
                stopped.append(stopped_at_call(second, "write", second_at, SECOND_TRACE))
            else:
                assert install(second) == 0
            assert (SHARED / "x").stat().st_ino == inode, "the file system gave x another inode number"
            if then == "uninstall":
                # Once the kill is undone, nothing tells the package's language.
                uninstall = subprocess.Popen([PKGDECK, "uninstall", "first"])
                answer("Select setup language")
                answer("The specified package is not installed")
                assert uninstall.wait(PATIENCE_SECONDS) == 1
            else:
                # 10: a file in the way.
                assert install(first) == 10
            assert (SHARED / "x").read_text() == "second's x"
            for each in stopped:
                assert go_on(each) == 0
        assert not read_record("first")
        assert_records_true({"second": {"x": "second's x"}})
        start_afresh()


TOOL = pathlib.Path("/opt/tool")


def test_a_link_to_nowhere_at_a_target_is_replaced(packager):
    start_afresh()
    TOOL.mkdir(parents=True, exist_ok=True)
    (TOOL / "a").symlink_to("/opt/nowhere/a")
    assert install(packager.silent({"a": "1"}, target=TOOL)) == 0
    assert not (TOOL / "a").is_symlink() and (TOOL / "a").read_text() == "1"
    assert not pathlib.Path("/opt/nowhere").exists()


REAL, ALIAS, BOUND = pathlib.Path("/opt/real"), pathlib.Path("/opt/alias"), pathlib.Path("/opt/bound")
# Where the first package installs, and the other spelling of that folder where the second one does. A folder with ".."
# names no one place, but a place below the folder may hold "..".
SPELLINGS = {"a link": (REAL, ALIAS), "..": (REAL, "/opt/real/../real"), "a bind mount": (REAL, BOUND),
             "a merged /lib": ("/usr/lib/pkgdeck-shared", "/lib/pkgdeck-shared")}
ALPHA, BETA = {"x": "same", "a": "a"}, {"x": "same", "b": "b"}


def betas_package(packager, folder):
    if ".." not in str(folder):
        return packager.silent(BETA, codename="beta", target=folder)
    install_folder, below = str(folder).split("/../", 1)
    places = [f'"files/{name}" = $pgm "../{below}/{name}"' for name in BETA]
    return packager.silent(codename="beta", target=install_folder, more="\n".join(places),
                           sources={f"files/{name}": text for name, text in BETA.items()})


def assert_each_listed_file_holds_its_packages_text(packages):
    """`packages` gives each codename's folder, as its record spells it, and its files."""
    for codename, (folder, files) in packages.items():
        listed = recorded_files(read_record(codename))
        assert sorted(os.path.relpath(path, folder) for path in listed) == sorted(files), codename
        for name, text in files.items():
            assert (pathlib.Path(folder) / name).read_text() == text, f"{codename}'s {name}"


@contextlib.contextmanager
def two_spellings_of_one_folder(spelling):
    start_afresh()
    for folder in REAL, ALIAS, BOUND, pathlib.Path("/usr/lib/pkgdeck-shared"):
        if folder.is_symlink():
            folder.unlink()
        shutil.rmtree(folder, ignore_errors=True)
    REAL.mkdir(parents=True)
    ALIAS.symlink_to(REAL)
    BOUND.mkdir()
    assert pathlib.Path("/lib").resolve() == pathlib.Path("/usr/lib"), "/lib is not merged with /usr/lib here"
    run("mount", "--bind", REAL, BOUND, check=True)
    try:
        yield SPELLINGS[spelling]
    finally:
        run("umount", BOUND, check=True)


@pytest.mark.parametrize("then", ["alpha's uninstall", "beta's uninstall", "alpha 2.0 without x",
                                  "alpha 2.0 with another x"])
@pytest.mark.parametrize("spelling", SPELLINGS)
def test_a_file_that_two_packages_list_by_two_spellings_stays_theirs(packager, spelling, then):
    with two_spellings_of_one_folder(spelling) as (alpha_folder, beta_folder):
        assert install(packager.silent(ALPHA, codename="alpha", target=alpha_folder)) == 0
        assert install(betas_package(packager, beta_folder)) == 0
        expected = {"alpha": (alpha_folder, ALPHA), "beta": (beta_folder, BETA)}
        assert_each_listed_file_holds_its_packages_text(expected)
        if then.endswith("uninstall"):
            codename = then.split("'")[0]
            assert yes_to_all(PKGDECK, "uninstall", codename) == 0
            assert not read_record(codename)
            del expected[codename]
        elif then == "alpha 2.0 without x":
            assert install(packager.silent({"a": "new a"}, codename="alpha", version="2.0", target=alpha_folder)) == 0
            expected["alpha"] = (alpha_folder, {"a": "new a"})
        else:
            # 10: a file in the way, which another package lists.
            new = {"x": "alpha's x", "a": "new a"}
            assert install(packager.silent(new, codename="alpha", version="2.0", target=alpha_folder)) == 10
        assert_each_listed_file_holds_its_packages_text(expected)


OTHER = pathlib.Path("/opt/other")


def tool_with_readme_beyond_sub(packager, version, files):
    """The package tool of `files` in /opt/tool, and of a README that it places through sub and "..", of its version."""
    return packager.silent(files, version=version, target=TOOL, more='"readme" = $pgm "sub/../README"',
                           sources={"readme": f"tool {version}"})


def sub_emptied_by_an_upgrade(packager):
    assert install(tool_with_readme_beyond_sub(packager, "1.0", {"sub/z": "z"})) == 0
    assert install(tool_with_readme_beyond_sub(packager, "2.0", {})) == 0
    return {}


def sub_removed_by_another_uninstall(packager):
    assert install(tool_with_readme_beyond_sub(packager, "2.0", {"k": "k"})) == 0
    assert install(packager.silent({"p": "p"}, codename="plug", target=TOOL / "sub")) == 0
    assert yes_to_all(PKGDECK, "uninstall", "plug") == 0
    return {"k": "k"}


def sub_standing_in_an_earlier_record(packager):
    """As earlier versions recorded README: by the path as the package spells it."""
    assert install(tool_with_readme_beyond_sub(packager, "2.0", {"sub/z": "z"})) == 0
    values = read_settings()
    for key, value in values.items():
        if key.startswith("install/tool/file"):
            values[key] = value.replace(f"{TOOL}/README".encode(), f"{TOOL}/sub/../README".encode())
    write_settings(values)
    assert f"{TOOL}/sub/../README" in recorded_files(read_record("tool"))
    return {"sub/z": "z"}


# How the folder that tool's README was placed through comes to go, or stays, and what else tool keeps then.
SUB_ROUTES = {"an upgrade empties sub": sub_emptied_by_an_upgrade,
              "another package's uninstall removes sub": sub_removed_by_another_uninstall,
              "an earlier record names README through sub": sub_standing_in_an_earlier_record}


@pytest.mark.parametrize("then", ["other's upgrade", "other's uninstall", "tool's upgrade", "tool's uninstall"])
@pytest.mark.parametrize("route", SUB_ROUTES)
def test_a_file_placed_through_a_folder_that_goes_stays_named_by_its_record(packager, route, then):
    start_afresh()
    for folder in TOOL, OTHER:
        shutil.rmtree(folder, ignore_errors=True)
    kept = SUB_ROUTES[route](packager)
    assert not (TOOL / "sub").exists() or "sub/z" in kept
    # The record names README where the install put it, as long as it stands there.
    assert (f"{TOOL}/sub/../README" if "sub/z" in kept else f"{TOOL}/README") in recorded_files(read_record("tool"))
    assert install(packager.silent({"README": "other's", "bin": "bin"}, codename="other", target=OTHER)) == 0
    others, tools = {"README": "other's", "bin": "bin"}, {**kept, "README": "tool 2.0"}
    if then == "other's upgrade":
        others["README"] = "other's new"
        assert install(packager.silent(others, codename="other", version="2.0", target=OTHER)) == 0
    elif then == "other's uninstall":
        assert yes_to_all(PKGDECK, "uninstall", "other") == 0
        others = None
    elif then == "tool's upgrade":
        tools["README"] = "tool 3.0"
        assert install(tool_with_readme_beyond_sub(packager, "3.0", kept)) == 0
    else:
        assert yes_to_all(PKGDECK, "uninstall", "tool") == 0
        tools = None
    for folder, files in (TOOL, tools), (OTHER, others):
        assert (read_tree(folder) == files) if files else not folder.exists(), folder
    for codename, files in ("tool", tools), ("other", others):
        assert bool(read_record(codename)) == bool(files), codename


def with_x(packager, codename, mode, version="1.0", text="same"):
    """A package of x, with the mode as the scenario gives it, beside a file of its codename."""
    return package(packager, codename, {codename: codename}, version=version, sources={"x": text},
                   more=f'"x" = $pgm "x"{", " + mode if mode else ""}')


@pytest.mark.parametrize("alpha_mode, beta_mode, beta_exit, mode", [
    ("755", "644", 10, 0o755), ("755+", "", 10, 0o4555), ("", "755", 10, 0o664), ("644", "644", 0, 0o644),
    ("", "", 0, 0o664), ("755+", "755+", 0, 0o4555)])
def test_a_file_that_another_package_lists_is_shared_only_with_its_mode(packager, alpha_mode, beta_mode, beta_exit,
                                                                         mode):
    start_afresh()
    assert install(with_x(packager, "alpha", alpha_mode)) == 0
    assert install(with_x(packager, "beta", beta_mode)) == beta_exit
    assert (SHARED / "x").stat().st_mode & 0o7777 == mode
    assert read_tree(SHARED) == {"x": "same", "alpha": "alpha", **({"beta": "beta"} if beta_exit == 0 else {})}
    assert (str(SHARED / "x") in recorded_files(read_record("beta"))) if beta_exit == 0 else not read_record("beta")


def test_an_upgrade_that_changes_the_mode_of_a_shared_file_changes_nothing(packager):
    start_afresh()
    assert install(with_x(packager, "alpha", "755")) == 0
    assert install(with_x(packager, "beta", "755")) == 0
    assert install(with_x(packager, "beta", "700", version="2.0")) == 10
    assert (SHARED / "x").stat().st_mode & 0o7777 == 0o755
    assert read_record("beta")["ver"] == packed_version(1, 0)


@contextlib.contextmanager
def read_only(path):
    """The file can't be opened for writing, and so can't be moved aside, until the block ends."""
    run("mount", "--bind", path, path, check=True)
    try:
        run("mount", "-o", "remount,bind,ro", path, check=True)
        yield
    finally:
        run("umount", path, check=True)


def test_a_file_that_another_package_comes_to_list_while_the_uninstall_asks_stays(packager):
    """The uninstall can't move the first file of its record aside and asks; meanwhile the second package installs its
    x, the same to the byte; then the file is free, and the user lets the uninstall go on."""
    files = {"a": "a", "x": "same", "z": "z"}
    start_afresh()
    assert install(package(packager, "first", files)) == 0
    # Files go in the order of the record, in which x lies in the middle, as it does in the package's folder.
    listed = recorded_files(read_record("first"))
    assert listed[1] == str(SHARED / "x"), listed
    with read_only(listed[0]):
        uninstall = subprocess.Popen([PKGDECK, "uninstall", "first"])
        answer("Are you sure you want to remove this package")
        see("Failed to delete the existing file")
        assert install(package(packager, "second", {"x": "same"})) == 0
    answer("Failed to delete the existing file")
    answer("The package was successfully uninstalled")
    assert uninstall.wait(PATIENCE_SECONDS) == 0
    assert not read_record("first")
    assert_records_true({"second": {"x": "same"}})


def test_a_file_that_another_package_comes_to_list_while_the_upgrade_asks_stays(packager):
    """The wizard's upgrade can't set the first of its old files aside and asks; meanwhile the second package installs
    an x that is the old one to the byte; then the file is free, and the user lets the upgrade go on."""
    old = {"a": "old a", "x": "old x", "z": "old z"}
    start_afresh()
    assert install(package(packager, "first", old)) == 0
    listed = recorded_files(read_record("first"))
    assert listed[1] == str(SHARED / "x"), listed
    wizard = start("sh", packager.installer({name: f"new {name}" for name in old}, codename="first", version="2.0",
                                            target=SHARED))
    # The start checks that the old files can be written.
    see("End User License Agreement")
    with read_only(listed[0]):
        accept_licence()
        see("Failed to update the existing file")
        assert install(package(packager, "second", {"x": "old x"})) == 0
    answer("Failed to update the existing file")
    answer(f"another program put a file at {SHARED}/x, or another package came to list the file there")
    assert exit_code(wizard) == 1
    assert read_record("first")["ver"] == packed_version(1, 0)
    assert_records_true({"first": old, "second": {"x": "old x"}})
