"""Audits of many logs on a Dask cluster.

Each file is cut into byte blocks. A block owns the lines that start inside its byte
range, so every line belongs to exactly one block whatever the block size; one cheap task
per block counts its "\\n" bytes, and the running totals give each block the absolute
number of its first line. Each file's form (JSON lines or one command per line) is taken
from its first non-blank line, as `corvane audit` takes it. The blocks are judged on the
workers with `Summary.add_log`, and their summaries merged in a tree of tasks.

Dask, distributed and pyarrow come with the `corvane[dask]` extra; they are imported
when `audit` runs, so that `import corvane.dask` works without them.
"""

from __future__ import annotations

import functools
import glob
import importlib
import itertools
import os
from collections.abc import Iterable, Mapping
from dataclasses import dataclass
from typing import TYPE_CHECKING, Any

from corvane.audit import Summary, detect_form

if TYPE_CHECKING:
    from corvane import ClassifyContext

__all__ = ["audit"]

# Read size while looking for a line end or the first non-blank line.
_SEARCH_CHUNK = 1 << 16
# Partial summaries merged by one task of the reduction tree.
_MERGE_FAN_IN = 8
_GLOB_CHARACTERS = frozenset("*?[")


@dataclass(frozen=True)
class _Log:
    """A file to audit: its filesystem, its path there and its name in the summary."""

    fs: Any
    path: str
    source: str
    size: int


@dataclass(frozen=True)
class _Judging:
    """What every block is judged with."""

    top: int
    context: ClassifyContext | None
    deny_at: int
    ask_at: int
    allow_below: int

    def add_log(self, summary: Summary, data: bytes, **where: Any) -> Any:
        return summary.add_log(
            data,
            context=self.context,
            deny_at=self.deny_at,
            ask_at=self.ask_at,
            allow_below=self.allow_below,
            **where,
        )


@dataclass(frozen=True)
class _ParquetOutput:
    """The directory that receives one Parquet file per block."""

    fs: Any
    directory: str

    def part(self, log_index: int, block_index: int) -> str:
        return f"{self.directory}/part-{log_index:05d}-{block_index:06d}.parquet"


def audit(
    paths: str | os.PathLike[str] | Iterable[str | os.PathLike[str]],
    *,
    top: int = 10,
    context: ClassifyContext | None = None,
    deny_at: int = 81,
    ask_at: int = 101,
    allow_below: int = 21,
    form: str = "auto",
    block_size: int | str = "16 MiB",
    parquet: str | os.PathLike[str] | None = None,
    storage_options: Mapping[str, Any] | None = None,
) -> Summary:
    """audit(paths, *, top=10, context=None, deny_at=81, ask_at=101, allow_below=21, form="auto", block_size="16 MiB", parquet=None, storage_options=None) -> Summary

    The summary of the logs at `paths` (a path, URL or glob, or several), judged on the
    current Dask scheduler: the distributed client if one is active. It equals what
    `corvane audit --json` gives for the same files. With `form` "auto" each file's form
    is taken from its first non-blank line; "lines" or "jsonl" decide it for every file.
    A file's source name is the path as given, or for a glob each matching path.
    `block_size` (bytes, or a text such as "64 MiB") sets how much of a file one task
    judges. With `parquet`, a directory (path or URL) that must be empty or absent, each
    block's classified lines are written there as one Parquet file: the column `file`
    (the source name) and the columns of `Summary.add_log(..., columns=True)`.
    `storage_options` go to fsspec for the logs and the Parquet directory.
    """
    dask = _required("dask")
    if parquet is not None:
        _required("pyarrow.parquet")
    from dask.utils import parse_bytes

    block_bytes = parse_bytes(block_size) if isinstance(block_size, str) else int(block_size)
    if block_bytes < 1:
        raise ValueError(f"block_size must be at least 1 byte, not {block_size!r}")
    judging = _Judging(top, context, deny_at, ask_at, allow_below)
    # An empty log holds no line: this only checks the options, here rather than on
    # every worker.
    judging.add_log(Summary(top), b"", source="", form=form)
    options = dict(storage_options or {})
    logs = _resolve(paths, options)
    output = _parquet_output(parquet, options) if parquet is not None else None
    parts = [
        part
        for index, log in enumerate(logs)
        for part in _block_summaries(log, index, form, block_bytes, judging, output)
    ]
    (summary,) = dask.compute(_merged(parts, top))
    return summary


def _required(name: str) -> Any:
    """The module `name`, one of those the `corvane[dask]` extra installs."""
    try:
        return importlib.import_module(name)
    except ModuleNotFoundError as missing:
        raise ModuleNotFoundError(
            f"corvane.dask needs {name}, which comes with the corvane[dask] extra:"
            " pip install 'corvane[dask]'",
            name=missing.name,
        ) from missing


def _resolve(
    paths: str | os.PathLike[str] | Iterable[str | os.PathLike[str]], options: dict[str, Any]
) -> list[_Log]:
    """The files named by `paths`, in order; a glob gives its matching files, sorted."""
    from fsspec.core import url_to_fs

    arguments = [paths] if isinstance(paths, (str, os.PathLike)) else list(paths)
    logs: list[_Log] = []
    for argument in map(os.fspath, arguments):
        fs, path = url_to_fs(argument, **options)
        if _GLOB_CHARACTERS.isdisjoint(argument):
            logs.append(_file(fs, path, argument))
            continue
        matches = _glob(fs, argument, path)
        if not matches:
            raise FileNotFoundError(f"no file matches {argument}")
        logs.extend(_file(fs, match, source) for match, source in matches)
    return logs


def _file(fs: Any, path: str, source: str) -> _Log:
    info = fs.info(path)
    if info["type"] == "directory":
        raise IsADirectoryError(f"{source} is a directory")
    return _Log(fs, path, source, int(info["size"]))


def _glob(fs: Any, argument: str, path: str) -> list[tuple[str, str]]:
    """(path on the filesystem, source name) of each file matching the glob."""
    if "://" not in argument and "file" in fs.protocol:
        # Named as a shell would expand the glob, relative names staying relative; the
        # workers get absolute paths.
        names = sorted(name for name in glob.glob(argument) if os.path.isfile(name))
        return [(os.path.abspath(name), name) for name in names]
    found = fs.glob(path, detail=True)
    names = sorted(name for name, info in found.items() if info["type"] == "file")
    return [(name, fs.unstrip_protocol(name)) for name in names]


def _parquet_output(parquet: str | os.PathLike[str], options: dict[str, Any]) -> _ParquetOutput:
    from fsspec.core import url_to_fs

    fs, directory = url_to_fs(os.fspath(parquet), **options)
    if fs.exists(directory) and fs.ls(directory):
        # Parts of an earlier run would be read back with this one's.
        raise FileExistsError(f"{os.fspath(parquet)} is not empty")
    fs.makedirs(directory, exist_ok=True)
    return _ParquetOutput(fs, directory.rstrip("/"))


def _block_summaries(
    log: _Log,
    index: int,
    form: str,
    block_bytes: int,
    judging: _Judging,
    output: _ParquetOutput | None,
) -> list[Any]:
    """One delayed summary per block of `log`."""
    from dask import delayed

    starts = range(0, log.size, block_bytes)
    # An empty log is one empty block, so that it is named among the files as the
    # command names it.
    blocks = [(start, min(start + block_bytes, log.size)) for start in starts] or [(0, 0)]
    counts = [delayed(_count_newlines)(log.fs, log.path, start, stop) for start, stop in blocks]
    newlines_before = delayed(_running_totals)(counts)
    file_form = delayed(_first_form)(log.fs, log.path) if form == "auto" else form
    return [
        delayed(_judge_block)(
            log,
            start,
            stop,
            newlines_before[block],
            file_form,
            judging,
            None if output is None else (output.fs, output.part(index, block)),
        )
        for block, (start, stop) in enumerate(blocks)
    ]


def _count_newlines(fs: Any, path: str, start: int, stop: int) -> int:
    return int(fs.cat_file(path, start=start, end=stop).count(b"\n"))


def _running_totals(counts: list[int]) -> list[int]:
    """The newlines before each block."""
    return list(itertools.accumulate(counts[:-1], initial=0))


def _first_form(fs: Any, path: str) -> str:
    """The form `corvane audit` takes for the file: that of its first non-blank line."""
    with fs.open(path, "rb") as file:
        pieces: list[bytes] = []  # of the line read so far
        while chunk := file.read(_SEARCH_CHUNK):
            start = 0
            while (end := chunk.find(b"\n", start)) >= 0:
                pieces.append(chunk[start:end])
                line = b"".join(pieces)
                pieces.clear()
                if line.strip():
                    return detect_form(line.removesuffix(b"\r"))
                start = end + 1
            pieces.append(chunk[start:])
        last = b"".join(pieces)
    return detect_form(last) if last.strip() else "lines"


def _owned_lines(file: Any, start: int, stop: int) -> tuple[int, bytes]:
    """The position and bytes of the lines that start in [start, stop), to the end of the
    last one; (stop, b"") when none does. Reads the block once, and past its end only the
    rest of its last line, so a line longer than many blocks is read by one of them."""
    head_start = max(start - 1, 0)  # a line starts at `start` when a "\n" ends the byte before
    file.seek(head_start)
    head = file.read(stop - head_start)
    first = 0
    if start > 0:
        newline = head.find(b"\n", 0, len(head) - 1)
        if newline < 0:
            return stop, b""
        first = newline + 1
    lines = head[first:]
    if lines.endswith(b"\n") or not lines:
        return head_start + first, lines
    return head_start + first, lines + _rest_of_line(file)


def _rest_of_line(file: Any) -> bytes:
    """The bytes from the file's position to its next "\n" (included) or its end."""
    pieces = []
    while chunk := file.read(_SEARCH_CHUNK):
        newline = chunk.find(b"\n")
        if newline >= 0:
            pieces.append(chunk[: newline + 1])
            break
        pieces.append(chunk)
    return b"".join(pieces)


def _judge_block(
    log: _Log,
    start: int,
    stop: int,
    newlines_before: int,
    form: str,
    judging: _Judging,
    parquet_part: tuple[Any, str] | None,
) -> Summary:
    """The summary of the lines that start in bytes [start, stop) of the log."""
    with log.fs.open(log.path, "rb") as file:
        first, data = _owned_lines(file, start, stop)
    # A first line after `start` follows the block's first "\n", not counted before it.
    first_line = newlines_before + 1 + (first > start)
    summary = Summary(judging.top)
    columns = judging.add_log(
        summary,
        data,
        source=log.source,
        first_line=first_line,
        form=form,
        columns=parquet_part is not None,
    )
    if parquet_part is not None:
        _write_parquet(*parquet_part, log.source, columns)
    return summary


def _write_parquet(fs: Any, path: str, source: str, columns: Mapping[str, list[Any]]) -> None:
    import pyarrow as pa
    import pyarrow.parquet as pq

    schema = _parquet_schema()
    rows = len(columns["line"])
    arrays = [pa.array([source] * rows, pa.string())]
    arrays += [pa.array(columns[field.name], field.type) for field in list(schema)[1:]]
    with fs.open(path, "wb") as file:
        pq.write_table(pa.Table.from_arrays(arrays, schema=schema), file)


def _parquet_schema() -> Any:
    import pyarrow as pa

    text = pa.string()
    return pa.schema(
        [
            ("file", text),
            ("line", pa.int64()),
            ("command", text),
            ("score", pa.int8()),
            ("level", text),
            ("quick_decision", text),
            ("decision", text),
            ("reason", text),
            ("risk_factors", pa.list_(text)),
            ("parse_confidence", text),
        ]
    )


def _merged(parts: list[Any], top: int) -> Any:
    """The delayed merge of `parts`, as a tree of tasks of at most _MERGE_FAN_IN each."""
    from dask import delayed

    if not parts:
        return delayed(Summary)(top)
    while len(parts) > 1:
        parts = [
            delayed(_merge_all)(*parts[i : i + _MERGE_FAN_IN])
            for i in range(0, len(parts), _MERGE_FAN_IN)
        ]
    return parts[0]


def _merge_all(*parts: Summary) -> Summary:
    return functools.reduce(Summary.merge, parts)
