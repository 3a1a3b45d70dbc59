"""Runs the benchmark of a licence's first paint on a display of its own."""

import subprocess

subprocess.run(["tests/support/with-display", "build/x86_64/bench/bench_licence"], check=True)
