"""Throughput of corvane.dask.audit on one worker process against two.

    .venv/bin/python -m pip install -r requirements-dask.txt
    .venv/bin/python bench/dask_audit.py [--passes 3] [--repeat 3] [--block-size "1 MiB"] [FILE ...]

The corpus files (../shared/corpus/*.jsonl by default), named `passes` times over, are
audited on a LocalCluster of one, then two, single-thread worker processes. Cluster start
and a first small audit that loads corvane on the workers are not timed. For each cluster
size the best of `repeat` runs is kept: lines per second of wall time, and the workers'
CPU seconds (user + system, from getrusage in each worker) and this process's (client and
scheduler), to show how much of the cores the run got on a busy machine. The goal: two workers at least 1.6 times one worker's lines per second.
"""

from __future__ import annotations

import argparse
import os
import resource
import sys
import time
from pathlib import Path

import corvane.dask
from distributed import Client, LocalCluster

CORPUS = Path(__file__).resolve().parents[2] / "shared" / "corpus"


def cpu_seconds() -> float:
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime


def workers_cpu(client: Client) -> float:
    return sum(client.run(cpu_seconds).values())


def measure(
    workers: int, paths: list[str], block_size: str, repeat: int
) -> tuple[int, float, float, float]:
    """(lines, wall seconds, worker CPU seconds, this process's CPU seconds: client and
    scheduler) of the fastest of `repeat` runs."""
    with LocalCluster(
        n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None
    ) as cluster, Client(cluster) as client:
        corvane.dask.audit(paths[-1:], block_size=block_size)  # loads corvane on the workers
        runs = []
        for _ in range(repeat):
            workers_before, driver_before = workers_cpu(client), cpu_seconds()
            start = time.perf_counter()
            summary = corvane.dask.audit(paths, block_size=block_size)
            wall = time.perf_counter() - start
            driver = cpu_seconds() - driver_before
            runs.append((summary.lines, wall, workers_cpu(client) - workers_before, driver))
    return min(runs, key=lambda run: run[1])


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="*", help="logs to audit (default: the corpus)")
    parser.add_argument("--passes", type=int, default=3, help="times each file is named")
    parser.add_argument("--repeat", type=int, default=3, help="runs per cluster size")
    parser.add_argument("--block-size", default="1 MiB", help="bytes per task")
    options = parser.parse_args()
    files = options.files or sorted(str(path) for path in CORPUS.glob("*.jsonl"))
    if not files:
        print(f"no log to audit: give files, or put the corpus in {CORPUS}", file=sys.stderr)
        return 2
    paths = files * options.passes

    rates = {}
    print("| workers | lines | wall s | lines/s | worker CPU s | client + scheduler CPU s |")
    print("|---|---|---|---|---|---|")
    for workers in (1, 2):
        lines, wall, cpu, driver = measure(workers, paths, options.block_size, options.repeat)
        rates[workers] = lines / wall
        print(
            f"| {workers} | {lines:,} | {wall:.2f} | {rates[workers]:,.0f} | {cpu:.2f} "
            f"| {driver:.2f} |"
        )
    print(f"\ntwo workers / one: {rates[2] / rates[1]:.2f} (goal: at least 1.6)")
    load = ", ".join(f"{value:.2f}" for value in os.getloadavg())
    print(f"load average at the end (1, 5, 15 min): {load}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
