"""The block a generator owns in a checked-in file: the text between two marker lines,
rewritten, or with --check only compared."""

from __future__ import annotations

import sys
from pathlib import Path


def update(path: Path, begin: str, end: str, block: str, generator: str) -> int:
    """Puts `block` (markers included) in place of the one in `path`. With --check among
    the arguments, writes nothing and returns 1 when the file would change."""
    text = path.read_text()
    start, stop = text.find(begin), text.find(end)
    if start < 0 or stop < start:
        raise SystemExit(f"{path} lacks the generated markers")
    updated = text[:start] + block + text[stop + len(end) :]
    if "--check" in sys.argv[1:]:
        if updated != text:
            print(f"{path} is out of date: run python3 scripts/{generator}", file=sys.stderr)
            return 1
        return 0
    path.write_text(updated)
    return 0
