"""The cost of starting the program, against a minimal X client."""

import subprocess

from _sandbox import harness
from _timing import best_seconds, report_ratio


def seconds(*command):
    return best_seconds(lambda: subprocess.run(command, stdout=subprocess.DEVNULL, check=True), runs=50)


report_ratio("pkgdeck version / xdpyinfo", seconds(harness.PKGDECK, "version"), seconds("xdpyinfo"), 2)
