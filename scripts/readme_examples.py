"""Runs the README's examples and compares what they print with what the README shows.

    .venv/bin/python scripts/readme_examples.py            # check: exit 1 and a diff when one differs
    .venv/bin/python scripts/readme_examples.py --update   # write what the program prints into the README

Run it with the Python of the environment to test: the `corvane` command is looked up in
that interpreter's scripts folder first, then on PATH.

- A ```console block holds commands after "$ " and the output each prints after it; the
  block runs in bash, and what each command prints (standard output and error) is compared
  with the lines shown. A block showing no `corvane` command is not run.
- A ```python block runs in one namespace of its own. An expression statement followed by
  a comment that reads as a Python literal, on its line or on the lines right after it, is
  compared with that literal (`corvane.risk_score("rm -rf /")   # 100`); other comments
  are prose.
- Everything runs in one scratch folder, which is also HOME, in the README's order. A
  ```toml block whose first line is a comment naming a file (`# .corvane.toml`,
  `# ~/.config/corvane/rules.toml`) is written there, and so is the file of a
  `$ cat FILE` command that does not exist yet, with the output the README shows: the
  README declares its own inputs.
- A block right after the line `<!-- readme-examples: skip -->` is not run (it needs what a
  test cannot have, such as a Dask cluster or a bucket).
"""

from __future__ import annotations

import argparse
import ast
import contextlib
import difflib
import io
import os
import re
import subprocess
import sys
import sysconfig
import tempfile
import tokenize
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
README = ROOT / "README.md"
SKIP_MARK = "<!-- readme-examples: skip -->"
FILE_COMMENT = re.compile(r"#\s+(~/)?(\.?[\w-]+(?:[./][\w-]+)+)\.?(\s|$)")


@dataclass
class Block:
    language: str
    start: int  # index of the first line inside the fence
    lines: list[str]
    skipped: bool


@dataclass
class Replacement:
    """Lines start..stop of the README (0-based, stop excluded) become `lines`."""

    start: int
    stop: int
    lines: list[str]


@dataclass
class Outcome:
    failures: list[str] = field(default_factory=list)
    replacements: list[Replacement] = field(default_factory=list)

    def differs(self, where: int, expected: list[str], actual: list[str], what: str) -> None:
        diff = difflib.unified_diff(
            expected, actual, f"README.md:{where + 1} (shown)", f"{what} (printed)", lineterm=""
        )
        self.failures.append("\n".join(diff))


def blocks(lines: list[str]) -> list[Block]:
    found = []
    i = 0
    while i < len(lines):
        fence = re.match(r"```(\w+)\s*$", lines[i])
        if not fence:
            i += 1
            continue
        end = lines.index("```", i + 1)
        skipped = i > 0 and lines[i - 1].strip() == SKIP_MARK
        found.append(Block(fence.group(1), i + 1, lines[i + 1 : end], skipped))
        i = end + 1
    return found


# --- Console blocks ---------------------------------------------------------------------


def commands(block: Block) -> list[tuple[int, str, list[str]]]:
    """(README line, command, output lines shown) for each "$ " line of the block."""
    steps: list[tuple[int, str, list[str]]] = []
    for offset, line in enumerate(block.lines):
        if line.startswith("$ "):
            steps.append((block.start + offset, line[2:], []))
        elif steps:
            steps[-1][2].append(line)
    return steps


def shows_corvane(command: str) -> bool:
    return re.search(r"(^|[|;&]\s*)corvane\b", command) is not None


def declare_cat_file(command: str, shown: list[str], scratch: Path) -> None:
    target = re.fullmatch(r"cat (\S+)", command)
    if target and not (scratch / target.group(1)).exists():
        path = scratch / target.group(1)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("".join(line + "\n" for line in shown))


def run_console(block: Block, scratch: Path, env: dict[str, str], outcome: Outcome) -> None:
    steps = commands(block)
    if not any(shows_corvane(command) for _, command, _ in steps):
        return
    status = 0
    for where, command, shown in steps:
        declare_cat_file(command, shown, scratch)
        done = subprocess.run(
            ["bash", "-c", f"(exit {status}); {command}"],
            cwd=scratch,
            env=env,
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            stdin=subprocess.DEVNULL,
            timeout=120,
        )
        status = done.returncode
        printed = done.stdout.decode("utf-8", "replace").splitlines()
        if printed != shown:
            outcome.differs(where, shown, printed, f"$ {command}")
            outcome.replacements.append(Replacement(where + 1, where + 1 + len(shown), printed))


# --- Python blocks ----------------------------------------------------------------------


def literal(comment: str) -> tuple[bool, object]:
    try:
        return True, ast.literal_eval(comment.lstrip("#").strip())
    except (ValueError, SyntaxError, TypeError, MemoryError, RecursionError):
        return False, None


def comments_by_line(source: str) -> dict[int, tuple[int, str]]:
    """Line number (1-based) -> (column, text) of each comment."""
    found = {}
    for token in tokenize.generate_tokens(io.StringIO(source).readline):
        if token.type == tokenize.COMMENT:
            found[token.start[0]] = (token.start[1], token.string)
    return found


def expected_comments(
    statement: ast.stmt, next_line: int, lines: list[str], comments: dict[int, tuple[int, str]]
) -> list[int]:
    """Lines (1-based) of the literal comment that shows what `statement` gives: on its
    last line, or on the comment-only lines right after it."""
    last = statement.end_lineno or statement.lineno
    if last in comments and literal(comments[last][1])[0]:
        return [last]
    own = []
    for line in range(last + 1, next_line):
        if line not in comments or lines[line - 1][: comments[line][0]].strip():
            break
        own.append(line)
    if own and literal(" ".join(comments[line][1].lstrip("#") for line in own))[0]:
        return own
    return []


def run_python(block: Block, scratch: Path, outcome: Outcome) -> None:
    source = "\n".join(block.lines) + "\n"
    tree = ast.parse(source)
    lines = source.splitlines()
    comments = comments_by_line(source)
    namespace: dict[str, object] = {"__name__": "__readme__"}
    starts = [statement.lineno for statement in tree.body[1:]] + [len(lines) + 1]
    with contextlib.chdir(scratch), contextlib.redirect_stdout(io.StringIO()):
        for statement, next_line in zip(tree.body, starts):
            shown_at = expected_comments(statement, next_line, lines, comments)
            try:
                if not (isinstance(statement, ast.Expr) and shown_at):
                    exec(compile(ast.Module([statement], []), "README.md", "exec"), namespace)
                    continue
                value = eval(compile(ast.Expression(statement.value), "README.md", "eval"), namespace)
            except Exception as error:  # the snippet's own failure, reported as such
                where = block.start + statement.lineno
                outcome.failures.append(f"README.md:{where}: {type(error).__name__}: {error}")
                return
            shown_text = " ".join(comments[line][1].lstrip("#").strip() for line in shown_at)
            if literal(shown_text)[1] == value:
                continue
            where = block.start + shown_at[0] - 1
            outcome.differs(where, [shown_text], [repr(value)], ast.unparse(statement))
            outcome.replacements.append(updated_comment(block, shown_at, comments, value))


def updated_comment(
    block: Block, shown_at: list[int], comments: dict[int, tuple[int, str]], value: object
) -> Replacement:
    first = block.start + shown_at[0] - 1
    column = comments[shown_at[0]][0]
    kept = block.lines[shown_at[0] - 1][:column]
    return Replacement(first, first + len(shown_at), [f"{kept}# {value!r}"])


# --- Files the README declares ----------------------------------------------------------


def declare_toml_file(block: Block, scratch: Path) -> None:
    named = FILE_COMMENT.match(block.lines[0]) if block.lines else None
    if named:
        path = scratch / named.group(2)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("".join(line + "\n" for line in block.lines))


def environment(scratch: Path) -> dict[str, str]:
    scripts = sysconfig.get_path("scripts")
    env = {key: value for key, value in os.environ.items() if not key.startswith("CORVANE_")}
    env.update(HOME=str(scratch), PATH=f"{scripts}{os.pathsep}{env.get('PATH', '')}")
    return env


def run(lines: list[str]) -> Outcome:
    outcome = Outcome()
    with tempfile.TemporaryDirectory(prefix="corvane-readme-") as directory:
        scratch = Path(directory)
        env = environment(scratch)
        old_home = os.environ.get("HOME")
        os.environ["HOME"] = str(scratch)
        try:
            for block in blocks(lines):
                if block.skipped:
                    continue
                if block.language == "toml":
                    declare_toml_file(block, scratch)
                elif block.language == "console":
                    run_console(block, scratch, env, outcome)
                elif block.language == "python":
                    run_python(block, scratch, outcome)
        finally:
            if old_home is not None:
                os.environ["HOME"] = old_home
    return outcome


def updated(lines: list[str], replacements: list[Replacement]) -> list[str]:
    for change in sorted(replacements, key=lambda r: r.start, reverse=True):
        lines[change.start : change.stop] = change.lines
    return lines


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--update", action="store_true", help="rewrite the outputs in the README")
    parser.add_argument("--readme", type=Path, default=README)
    options = parser.parse_args()
    lines = options.readme.read_text().splitlines()
    outcome = run(lines)
    if options.update:
        if outcome.replacements:
            options.readme.write_text("\n".join(updated(lines, outcome.replacements)) + "\n")
        print(f"readme_examples: {len(outcome.replacements)} example(s) updated")
        return 0
    for failure in outcome.failures:
        print(failure, end="\n\n")
    if outcome.failures:
        print(f"readme_examples: {len(outcome.failures)} example(s) differ; --update rewrites them")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
