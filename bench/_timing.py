"""Timing and reporting for the benchmark scripts, in the form of bench.h."""

import time


def best_seconds(work, runs=5, prepare=lambda: None):
    """The shortest of several runs of work(), each after an untimed prepare()."""
    times = []
    for _ in range(runs):
        prepare()
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def report_ratio(what, ours, peer, goal):
    ratio = ours / peer
    verdict = " MISSED" if ratio > goal else ""
    print(f"{what:60} {ours * 1e3:9.2f} ms / {peer * 1e3:9.2f} ms = {ratio:5.2f} (goal {goal:.2f}){verdict}", flush=True)
