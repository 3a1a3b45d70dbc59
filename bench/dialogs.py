"""The file and folder dialogs on large folders, against a tenth of the entries and against ls -l."""

import subprocess
import tempfile
from pathlib import Path

from _timing import best_seconds, report_ratio


def dialog_seconds(kind, folder):
    command = ["tests/support/with-display", "build/x86_64/bench/bench_dialogs", kind, folder]
    return float(subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout)


def fill(folder, count, make):
    folder.mkdir()
    for number in range(count):
        make(folder / f"entry-{number * 7919 % count:05}.txt")
    return folder


for kind, count, make in (("file", 20_000, Path.touch), ("folder", 5_000, Path.mkdir)):
    with tempfile.TemporaryDirectory() as work:
        small = dialog_seconds(kind, fill(Path(work, "small"), count // 10, make))
        folder = fill(Path(work, "large"), count, make)
        large = dialog_seconds(kind, folder)
        listing = best_seconds(lambda: subprocess.run(["ls", "-l", folder], check=True, stdout=subprocess.DEVNULL))
        report_ratio(f"{kind} dialog, {count} entries / a tenth of them", large, small, 12)
        report_ratio(f"{kind} dialog, {count} entries / ls -l", large, listing, 5)
