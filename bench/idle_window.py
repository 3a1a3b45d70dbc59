"""Runs the idle-window benchmark on a display of its own."""

import subprocess

subprocess.run(["tests/support/with-display", "build/x86_64/bench/bench_idle_window"], check=True)
