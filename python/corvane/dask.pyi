"""Audits of many logs on a Dask cluster (the `corvane[dask]` extra)."""

import os
from collections.abc import Iterable, Mapping
from typing import Any, Literal

from corvane import ClassifyContext
from corvane.audit import Summary

__all__ = ["audit"]

def audit(
    paths: str | os.PathLike[str] | Iterable[str | os.PathLike[str]],
    *,
    top: int = 10,
    context: ClassifyContext | None = None,
    deny_at: int = 81,
    ask_at: int = 101,
    allow_below: int = 21,
    form: Literal["auto", "lines", "jsonl"] = "auto",
    block_size: int | str = "16 MiB",
    parquet: str | os.PathLike[str] | None = None,
    storage_options: Mapping[str, Any] | None = None,
) -> Summary: ...
