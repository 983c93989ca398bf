"""The package's type stub: mypy accepts typed use, rejects misuse, and the stub matches
the runtime module."""

import re
import subprocess
import sys
from pathlib import Path

import pytest

pytest.importorskip("mypy")

HERE = Path(__file__).resolve().parent / "stubcheck"


def run_mypy(*args):
    # Run outside the source tree so the installed package (with its stub) is checked.
    return subprocess.run(
        [sys.executable, "-m", "mypy", "--no-incremental", "--cache-dir=/dev/null", *args],
        capture_output=True,
        text=True,
        cwd=HERE,
    )


def test_typed_usage_passes_strict_checking():
    done = run_mypy("--strict", "usage.py")
    assert done.returncode == 0, done.stdout + done.stderr


def test_misuse_is_reported_on_each_marked_line():
    source = (HERE / "misuse.py").read_text().splitlines()
    marked = {n for n, line in enumerate(source, 1) if line.endswith("# error")}
    done = run_mypy("--strict", "misuse.py")
    reported = {int(m) for m in re.findall(r"^misuse\.py:(\d+): error:", done.stdout, re.M)}
    assert reported == marked, done.stdout + done.stderr


def test_stub_matches_runtime_module():
    done = subprocess.run(
        [sys.executable, "-m", "mypy.stubtest", "corvane",
         "--allowlist", str(HERE / "stubtest-allowlist.txt")],
        capture_output=True,
        text=True,
        cwd=HERE,
    )
    assert done.returncode == 0, done.stdout + done.stderr
