"""Helpers shared by the test files: the installed command and the result's key order."""

import os
import subprocess
import sys
from pathlib import Path

# The `corvane` command installed beside the interpreter that runs the tests.
CORVANE = Path(sys.executable).parent / "corvane"
# Recorded hook events of every agent format.
EVENTS = Path(__file__).resolve().parent / "hook_events"

RESULT_KEYS = [
    "command",
    "score",
    "level",
    "quick_decision",
    "reason",
    "risk_factors",
    "sub_commands",
    "pipeline_flow",
    "mitre_mappings",
    "parse_confidence",
]


def run(*args, stdin=b"", env=None, cwd=None):
    """The command with `args`; NO_COLOR dropped from the environment, `env` added."""
    full_env = {k: v for k, v in os.environ.items() if k != "NO_COLOR"}
    full_env.update(env or {})
    return subprocess.run(
        [str(CORVANE), *args], input=stdin, capture_output=True, env=full_env, cwd=cwd, timeout=300
    )


def hook(event: bytes, *options, env=None):
    """`corvane hook` with the event on standard input."""
    return run("hook", *options, stdin=event, env=env)
