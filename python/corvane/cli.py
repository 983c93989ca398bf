"""The corvane command: check command lines, audit a log, answer a coding agent's hook.

Exit status of `check` and `audit`: the strictest quick decision seen, 0 safe, 1 risky,
2 blocked; 64 for a usage error, 66 when the input file cannot be opened. `hook` answers
on standard output and exits 0; it exits 2 only when it cannot even write its answer.
"""

from __future__ import annotations

import argparse
import heapq
import io
import json
import os
import stat
import sys
import time
from collections import Counter
from collections.abc import Iterable, Iterator, Sequence
from dataclasses import dataclass, field
from typing import IO, TYPE_CHECKING, Any, NoReturn

import corvane

if TYPE_CHECKING:
    from corvane import ClassifyContext

EXIT_BY_DECISION = {"safe": 0, "risky": 1, "blocked": 2}
EXIT_USAGE = 64
EXIT_NO_INPUT = 66
EXIT_HOOK_FAILURE = 2
EXIT_BROKEN_PIPE = 141

LEVELS = ("safe", "caution", "danger", "critical")
DECISIONS = ("safe", "risky", "blocked")
LEVEL_COLOURS = {
    "safe": "\x1b[32m",
    "caution": "\x1b[33m",
    "danger": "\x1b[31m",
    "critical": "\x1b[1;31m",
}
RESET = "\x1b[0m"
DIM = "\x1b[2m"

AUDIT_CHUNK = 1000
PROGRESS_INTERVAL = 0.2  # seconds between progress updates
TOP_COMMAND_WIDTH = 160  # characters of a command kept for the summary

# Hook defaults: the bounds of the quick decision ("blocked" from 81, "safe" up to 20).
DEFAULT_DENY_AT = 81
DEFAULT_ALLOW_BELOW = 21
NEVER = 101  # a threshold no score reaches

CLAUDE_SHELL_TOOL = "Bash"
CLAUDE_EVENT = "PreToolUse"


class UsageError(Exception):
    """A problem with the command's options."""


class CliArgumentParser(argparse.ArgumentParser):
    # Exit status 2 means "blocked", so option errors need a status of their own.
    def error(self, message: str) -> NoReturn:
        self.print_usage(sys.stderr)
        self.exit(EXIT_USAGE, f"{self.prog}: error: {message}\n")


# --- Shared helpers ------------------------------------------------------------------


def printable(text: str) -> str:
    """Text safe to show on a terminal: control, format and separator characters escaped.

    A command line may carry escape sequences or bidirectional overrides that would
    rewrite what the reader sees; they are shown as escapes instead.
    """
    if text.isprintable():
        return text
    out = []
    for ch in text:
        if ch.isprintable():
            out.append(ch)
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ord(ch) < 0x100:
            out.append(f"\\x{ord(ch):02x}")
        elif ord(ch) < 0x10000:
            out.append(f"\\u{ord(ch):04x}")
        else:
            out.append(f"\\U{ord(ch):08x}")
    return "".join(out)


def wants_colour(stream: IO[str], choice: str) -> bool:
    if choice == "always":
        return True
    if choice == "never":
        return False
    return stream.isatty() and "NO_COLOR" not in os.environ


def paint(text: str, code: str, colour: bool) -> str:
    return f"{code}{text}{RESET}" if colour and code else text


def context_from_options(
    args: argparse.Namespace, cwd: str | None = None
) -> ClassifyContext | None:
    """The classification context the options ask for; None when they ask for none."""
    context: ClassifyContext = {}
    if cwd is not None:
        context["cwd"] = cwd
    elif getattr(args, "cwd", None) is not None:
        context["cwd"] = args.cwd
    if args.project_root is not None:
        context["project_root"] = args.project_root
    if args.home is not None:
        context["home_dir"] = args.home
    if args.protect:
        context["protected_paths"] = list(args.protect)
    if args.shell is not None:
        context["shell"] = args.shell
    return context or None


def add_context_options(parser: argparse.ArgumentParser, with_cwd: bool = True) -> None:
    title = "context (without any, commands are judged without context)"
    if not with_cwd:
        title = "context (added to the working directory the event names)"
    group = parser.add_argument_group(title)
    if with_cwd:
        group.add_argument("--cwd", metavar="DIR", help="working directory the commands run in")
    group.add_argument("--project-root", metavar="DIR", help="root of the project")
    group.add_argument("--home", metavar="DIR", help="the user's home directory")
    group.add_argument(
        "--protect",
        metavar="PATH",
        action="append",
        default=[],
        help="a path to guard (matched as a substring); repeatable",
    )
    group.add_argument("--shell", choices=("bash", "zsh"), help="shell the commands run in")


def encodable(text: str) -> bool:
    try:
        text.encode("utf-8")
    except UnicodeEncodeError:
        return False
    return True


def strip_line_end(line: bytes) -> bytes:
    if line.endswith(b"\n"):
        line = line[:-1]
        if line.endswith(b"\r"):
            line = line[:-1]
    return line


def write_json_line(stream: IO[str], value: object) -> None:
    stream.write(json.dumps(value, ensure_ascii=False) + "\n")


def use_utf8(stream: IO[str]) -> None:
    if isinstance(stream, io.TextIOWrapper):
        stream.reconfigure(encoding="utf-8", errors="backslashreplace")


def strictest_exit(decisions: Iterable[str]) -> int:
    return max((EXIT_BY_DECISION[d] for d in decisions), default=0)


# --- check ---------------------------------------------------------------------------


def format_verdict(result: dict[str, Any], colour: bool) -> str:
    level = result["level"]
    head = paint(f"{level:<8}", LEVEL_COLOURS[level], colour)
    lines = [
        f"{head} {result['score']:>3}  {result['quick_decision']:<7}  "
        + printable(result["command"]),
        f"  {paint('reason:', DIM, colour)} {printable(result['reason'])}",
    ]
    if result["risk_factors"]:
        lines.append(f"  {paint('risk factors:', DIM, colour)} {', '.join(result['risk_factors'])}")
    return "\n".join(lines)


def stdin_commands(stream: IO[bytes]) -> Iterator[tuple[int, str | None]]:
    """(line number, command) for every non-blank line; None for a line not valid UTF-8."""
    for number, raw in enumerate(stream, 1):
        line = strip_line_end(raw)
        if not line.strip():
            continue
        try:
            yield number, line.decode("utf-8")
        except UnicodeDecodeError:
            yield number, None


def run_check(args: argparse.Namespace) -> int:
    context = context_from_options(args)
    colour = wants_colour(sys.stdout, args.color)
    if args.json:
        use_utf8(sys.stdout)
    else:
        sys.stdout.reconfigure(errors="backslashreplace")  # type: ignore[union-attr]

    if args.commands:
        inputs: Iterable[tuple[int, str | None]] = enumerate(args.commands, 1)
        where = "argument"
    else:
        inputs = stdin_commands(sys.stdin.buffer)
        where = "line"

    status = 0
    for number, command in inputs:
        if command is None or not encodable(command):
            # Not judged, so not known to be safe.
            print(f"corvane: {where} {number}: not valid UTF-8, not classified", file=sys.stderr)
            status = max(status, EXIT_BY_DECISION["risky"])
            continue
        result = corvane.classify(command, context)
        if args.json:
            write_json_line(sys.stdout, result)
        else:
            print(format_verdict(dict(result), colour))
        sys.stdout.flush()
        status = max(status, EXIT_BY_DECISION[result["quick_decision"]])
    return status


# --- audit ---------------------------------------------------------------------------

SKIP_NOT_UTF8 = "invalid UTF-8"
SKIP_NOT_JSON = "invalid JSON"
SKIP_NO_COMMAND = 'no "command" string'
SKIP_NOT_ENCODABLE = "command not encodable as UTF-8"


@dataclass
class AuditSummary:
    top_n: int
    lines: int = 0
    classified: int = 0
    blank: int = 0
    skipped: Counter[str] = field(default_factory=Counter)
    levels: Counter[str] = field(default_factory=Counter)
    decisions: Counter[str] = field(default_factory=Counter)
    risk_factors: Counter[str] = field(default_factory=Counter)
    # Min-heap of (score, -line, entry): the root is the weakest of the kept lines, and
    # among equal scores the earlier line wins.
    top: list[tuple[int, int, dict[str, Any]]] = field(default_factory=list)

    def add(self, line: int, result: dict[str, Any]) -> None:
        self.classified += 1
        self.levels[result["level"]] += 1
        self.decisions[result["quick_decision"]] += 1
        self.risk_factors.update(result["risk_factors"])
        key = (result["score"], -line)
        if len(self.top) < self.top_n:
            heapq.heappush(self.top, (*key, self.top_entry(line, result)))
        elif self.top_n and key > self.top[0][:2]:
            heapq.heapreplace(self.top, (*key, self.top_entry(line, result)))

    @staticmethod
    def top_entry(line: int, result: dict[str, Any]) -> dict[str, Any]:
        command = result["command"]
        if len(command) > TOP_COMMAND_WIDTH:
            command = command[: TOP_COMMAND_WIDTH - 3] + "..."
        return {
            "line": line,
            "score": result["score"],
            "level": result["level"],
            "command": command,
            "reason": result["reason"],
        }

    def highest(self) -> list[dict[str, Any]]:
        return [entry for _, _, entry in sorted(self.top, key=lambda t: (-t[0], -t[1]))]

    def most_frequent_factors(self) -> list[tuple[str, int]]:
        return sorted(self.risk_factors.items(), key=lambda kv: (-kv[1], kv[0]))[: self.top_n]

    def as_json(self, source: str, form: str) -> dict[str, Any]:
        return {
            "file": source,
            "format": form,
            "lines": self.lines,
            "classified": self.classified,
            "skipped": sum(self.skipped.values()),
            "skipped_by_reason": dict(sorted(self.skipped.items())),
            "blank": self.blank,
            "levels": {level: self.levels[level] for level in LEVELS},
            "decisions": {decision: self.decisions[decision] for decision in DECISIONS},
            "risk_factors": [
                {"risk_factor": name, "count": count}
                for name, count in self.most_frequent_factors()
            ],
            "highest": self.highest(),
        }


def detect_format(first: bytes) -> str:
    """"jsonl" when the first non-blank line is a JSON object, else "lines"."""
    if not first.lstrip().startswith(b"{"):
        return "lines"
    try:
        return "jsonl" if isinstance(json.loads(first), dict) else "lines"
    except (ValueError, RecursionError):
        return "lines"


def command_of(line: bytes, form: str) -> tuple[str | None, str | None]:
    """(command, None), or (None, the reason the line is skipped)."""
    try:
        text = line.decode("utf-8")
    except UnicodeDecodeError:
        return None, SKIP_NOT_UTF8
    if form == "jsonl":
        try:
            record = json.loads(text)
        except (ValueError, RecursionError):
            return None, SKIP_NOT_JSON
        command = record.get("command") if isinstance(record, dict) else None
        if not isinstance(command, str):
            return None, SKIP_NO_COMMAND
        if not encodable(command):
            return None, SKIP_NOT_ENCODABLE
        return command, None
    return text, None


class Progress:
    """A one-line count on standard error, redrawn in place; silent when not a terminal."""

    def __init__(self, total_bytes: int | None) -> None:
        self.enabled = sys.stderr.isatty()
        self.total = total_bytes
        self.last = 0.0

    def update(self, lines: int, done_bytes: int, final: bool = False) -> None:
        if not self.enabled:
            return
        now = time.monotonic()
        if not final and now - self.last < PROGRESS_INTERVAL:
            return
        self.last = now
        text = f"corvane: {lines:,} lines"
        if self.total:
            text += f" ({min(100.0, 100.0 * done_bytes / self.total):.0f}%)"
        sys.stderr.write("\r" + text)
        sys.stderr.flush()

    def clear(self) -> None:
        if self.enabled:
            sys.stderr.write("\r\x1b[K")
            sys.stderr.flush()


def regular_file_size(stream: IO[bytes]) -> int | None:
    try:
        info = os.fstat(stream.fileno())
    except (OSError, ValueError):
        return None
    return info.st_size if stat.S_ISREG(info.st_mode) else None


def audit_stream(
    stream: IO[bytes], form: str, context: ClassifyContext | None, summary: AuditSummary
) -> str:
    """Classifies every line of the stream in batches; returns the format used."""
    progress = Progress(regular_file_size(stream))
    done_bytes = 0
    batch: list[str] = []
    numbers: list[int] = []

    def flush() -> None:
        if batch:
            for number, result in zip(numbers, corvane.classify_batch(batch, context)):
                summary.add(number, dict(result))
            batch.clear()
            numbers.clear()
        progress.update(summary.lines, done_bytes)

    for raw in stream:
        summary.lines += 1
        done_bytes += len(raw)
        line = strip_line_end(raw)
        if not line.strip():
            summary.blank += 1
            continue
        if form == "auto":
            form = detect_format(line)
        command, skipped = command_of(line, form)
        if command is None:
            summary.skipped[skipped or SKIP_NO_COMMAND] += 1
            continue
        batch.append(command)
        numbers.append(summary.lines)
        if len(batch) >= AUDIT_CHUNK:
            flush()
    flush()
    progress.update(summary.lines, done_bytes, final=True)
    progress.clear()
    return "lines" if form == "auto" else form


def format_summary(summary: AuditSummary, source: str, form: str, colour: bool) -> str:
    def percent(n: int) -> str:
        return f"{100.0 * n / summary.classified:5.1f}%" if summary.classified else "     -"

    skipped = sum(summary.skipped.values())
    out = [
        f"corvane audit: {printable(source)} ({form})",
        f"  lines       {summary.lines:>10,}",
        f"  classified  {summary.classified:>10,}",
        f"  skipped     {skipped:>10,}"
        + (
            "  (" + ", ".join(f"{k}: {n:,}" for k, n in sorted(summary.skipped.items())) + ")"
            if skipped
            else ""
        ),
        f"  blank       {summary.blank:>10,}",
        "",
        "by level",
    ]
    for level in LEVELS:
        count = summary.levels[level]
        name = paint(f"{level:<10}", LEVEL_COLOURS[level], colour)
        out.append(f"  {name}{count:>10,}  {percent(count)}")
    factors = summary.most_frequent_factors()
    out += ["", "most frequent risk factors"]
    out += [f"  {name:<26}{count:>10,}" for name, count in factors] or ["  (none)"]
    out += ["", "highest-scored lines"]
    for entry in summary.highest():
        level = paint(f"{entry['level']:<8}", LEVEL_COLOURS[entry["level"]], colour)
        command = printable(entry["command"])
        out.append(f"  line {entry['line']:<8} {level} {entry['score']:>3}  {command}")
    if not summary.top:
        out.append("  (none)")
    return "\n".join(out)


def run_audit(args: argparse.Namespace) -> int:
    if args.top < 0:
        raise UsageError("--top must not be negative")
    context = context_from_options(args)
    summary = AuditSummary(top_n=args.top)
    source = args.file
    try:
        stream = sys.stdin.buffer if source == "-" else open(source, "rb")
    except OSError as error:
        print(f"corvane: cannot open {source}: {error.strerror}", file=sys.stderr)
        return EXIT_NO_INPUT
    with stream:
        form = audit_stream(stream, args.format, context, summary)
    if args.json:
        use_utf8(sys.stdout)
        write_json_line(sys.stdout, summary.as_json(source, form))
    else:
        sys.stdout.reconfigure(errors="backslashreplace")  # type: ignore[union-attr]
        print(format_summary(summary, source, form, wants_colour(sys.stdout, args.color)))
    return strictest_exit(d for d in DECISIONS if summary.decisions[d])


# --- hook ----------------------------------------------------------------------------


class MalformedEvent(Exception):
    """The hook event cannot be judged; the answer is "ask" with this message."""


@dataclass(frozen=True)
class Thresholds:
    deny_at: int
    ask_at: int
    allow_below: int

    def decide(self, score: int) -> str | None:
        if score >= self.deny_at:
            return "deny"
        if score >= self.ask_at:
            return "ask"
        if score < self.allow_below:
            return "allow"
        return None


def thresholds_from_options(args: argparse.Namespace) -> Thresholds:
    for name in ("deny_at", "ask_at", "allow_below"):
        value = getattr(args, name)
        if value is not None and not 0 <= value <= NEVER:
            raise UsageError(f"--{name.replace('_', '-')} must lie between 0 and {NEVER}")
    deny_at = DEFAULT_DENY_AT if args.deny_at is None else args.deny_at
    ask_at = deny_at if args.ask_at is None else args.ask_at
    if ask_at > deny_at:
        raise UsageError(f"--ask-at ({ask_at}) must not exceed --deny-at ({deny_at})")
    if args.allow_below is None:
        allow_below = min(DEFAULT_ALLOW_BELOW, ask_at)
    else:
        allow_below = args.allow_below
        if allow_below > ask_at:
            bound = "--ask-at" if args.ask_at is not None else "--deny-at"
            raise UsageError(f"--allow-below ({allow_below}) must not exceed {bound} ({ask_at})")
    return Thresholds(deny_at, ask_at, allow_below)


def read_event(stream: IO[bytes]) -> dict[str, Any]:
    data = stream.read()
    if not data.strip():
        raise MalformedEvent("empty hook input")
    try:
        event = json.loads(data.decode("utf-8"))
    except UnicodeDecodeError:
        raise MalformedEvent("hook input is not valid UTF-8") from None
    except (ValueError, RecursionError):
        raise MalformedEvent("hook input is not valid JSON") from None
    if not isinstance(event, dict):
        raise MalformedEvent("hook input is not a JSON object")
    return event


def optional_cwd(event: dict[str, Any]) -> str | None:
    if "cwd" not in event:
        return None
    cwd = event["cwd"]
    if not isinstance(cwd, str) or not encodable(cwd):
        raise MalformedEvent('"cwd" is not a string')
    return cwd


def required_command(holder: dict[str, Any], name: str) -> str:
    command = holder.get("command")
    if not isinstance(command, str):
        raise MalformedEvent(f'{name} is missing or not a string')
    if not encodable(command):
        raise MalformedEvent(f"{name} is not encodable as UTF-8")
    return command


def claude_command(event: dict[str, Any]) -> tuple[str, str | None] | None:
    """(command, cwd) of a PreToolUse event for the shell tool; None for events to pass."""
    event_name = event.get("hook_event_name", CLAUDE_EVENT)
    if not isinstance(event_name, str):
        raise MalformedEvent('"hook_event_name" is not a string')
    if event_name != CLAUDE_EVENT:
        return None
    tool = event.get("tool_name")
    if not isinstance(tool, str):
        raise MalformedEvent('"tool_name" is missing or not a string')
    if tool != CLAUDE_SHELL_TOOL:
        return None
    tool_input = event.get("tool_input")
    if not isinstance(tool_input, dict):
        raise MalformedEvent('"tool_input" is missing or not an object')
    return required_command(tool_input, '"tool_input.command"'), optional_cwd(event)


def plain_command(event: dict[str, Any]) -> tuple[str, str | None]:
    return required_command(event, '"command"'), optional_cwd(event)


def verdict_reason(result: dict[str, Any]) -> str:
    reason = f"corvane: {result['level']} (score {result['score']}): {result['reason']}"
    if result["risk_factors"]:
        reason += f"; risk factors: {', '.join(result['risk_factors'])}"
    return reason


def claude_answer(decision: str, reason: str) -> dict[str, Any]:
    return {
        "hookSpecificOutput": {
            "hookEventName": CLAUDE_EVENT,
            "permissionDecision": decision,
            "permissionDecisionReason": reason,
        }
    }


def hook_answer(args: argparse.Namespace, thresholds: Thresholds) -> dict[str, Any] | None:
    """The answer to write, or None to stay silent (no decision of our own)."""
    try:
        event = read_event(sys.stdin.buffer)
        if args.format == "claude":
            found = claude_command(event)
            if found is None:
                return None
        else:
            found = plain_command(event)
        command, cwd = found
        result = corvane.classify(command, context_from_options(args, cwd=cwd))
        decision = thresholds.decide(result["score"])
        reason = verdict_reason(dict(result))
        score: int | None = result["score"]
    except MalformedEvent as problem:
        decision, reason, score = "ask", f"corvane: cannot judge this command: {problem}", None
    except Exception as error:  # a hook must never fail open
        print(f"corvane: hook: {type(error).__name__}: {error}", file=sys.stderr)
        decision = "ask"
        reason = f"corvane: cannot judge this command: internal error: {type(error).__name__}"
        score = None
    if args.format == "plain":
        return {"decision": decision or "none", "reason": reason, "score": score}
    return None if decision is None else claude_answer(decision, reason)


def run_hook(args: argparse.Namespace) -> int:
    thresholds = thresholds_from_options(args)
    answer = hook_answer(args, thresholds)
    try:
        if answer is not None:
            use_utf8(sys.stdout)
            write_json_line(sys.stdout, answer)
            sys.stdout.flush()
    except Exception as error:
        print(f"corvane: cannot write the hook answer: {error}", file=sys.stderr)
        return EXIT_HOOK_FAILURE
    return 0


# --- Command line --------------------------------------------------------------------


def build_parser() -> argparse.ArgumentParser:
    parser = CliArgumentParser(
        prog="corvane",
        description="Static risk classifier for shell command lines.",
        epilog="Exit status of check and audit: 0 safe, 1 risky, 2 blocked (the strictest "
        f"quick decision); {EXIT_USAGE} usage error; {EXIT_NO_INPUT} input file cannot be opened.",
    )
    commands = parser.add_subparsers(dest="subcommand", metavar="COMMAND", required=True)

    check = commands.add_parser(
        "check",
        help="classify command lines given as arguments, or one per line on standard input",
        description="Classify command lines given as arguments, or one per line on standard "
        "input. Exit status: 0 safe, 1 risky, 2 blocked (the strictest quick decision).",
    )
    check.add_argument("commands", nargs="*", metavar="CMD", help="a command line to classify")
    check.add_argument("--json", action="store_true", help="write one JSON result per line")
    check.add_argument("--color", choices=("auto", "always", "never"), default="auto")
    add_context_options(check)

    audit = commands.add_parser(
        "audit",
        help="classify every line of a log and summarise",
        description="Classify every command of a log (one command per line, or JSON lines "
        'with a "command" field) and print a summary. Exit status as for check.',
    )
    audit.add_argument("file", metavar="FILE", help='the log; "-" for standard input')
    audit.add_argument(
        "--format",
        choices=("auto", "lines", "jsonl"),
        default="auto",
        help="auto: JSON lines when the first non-blank line is a JSON object",
    )
    audit.add_argument("--top", type=int, default=10, metavar="N", help="entries per list")
    audit.add_argument("--json", action="store_true", help="write the summary as one JSON object")
    audit.add_argument("--color", choices=("auto", "always", "never"), default="auto")
    add_context_options(audit)

    hook = commands.add_parser(
        "hook",
        help="answer a coding agent's pre-execution hook event read from standard input",
        description="Read a hook event as JSON on standard input, classify its shell command "
        "with the event's working directory as context, and answer in the agent's format.",
    )
    hook.add_argument(
        "--format",
        choices=("claude", "plain"),
        default="claude",
        help="claude: Claude Code PreToolUse (default); plain: {command, cwd} in, "
        "{decision, reason, score} out",
    )
    hook.add_argument(
        "--deny-at", type=int, metavar="N", help=f"deny from score N (default {DEFAULT_DENY_AT})"
    )
    hook.add_argument(
        "--ask-at",
        type=int,
        metavar="N",
        help="ask from score N up to the deny threshold (default: never)",
    )
    hook.add_argument(
        "--allow-below",
        type=int,
        metavar="N",
        help=f"allow scores below N (default {DEFAULT_ALLOW_BELOW})",
    )
    add_context_options(hook, with_cwd=False)
    return parser


def main(argv: Sequence[str] | None = None) -> int:
    parser = build_parser()
    args = parser.parse_args(argv)
    run = {"check": run_check, "audit": run_audit, "hook": run_hook}[args.subcommand]
    try:
        return run(args)
    except UsageError as error:
        parser.print_usage(sys.stderr)
        print(f"corvane: error: {error}", file=sys.stderr)
        return EXIT_USAGE
    except BrokenPipeError:
        # The reader went away (as with `| head`): stop quietly.
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, sys.stdout.fileno())
        return EXIT_BROKEN_PIPE
    except KeyboardInterrupt:
        return 130


if __name__ == "__main__":
    sys.exit(main())
