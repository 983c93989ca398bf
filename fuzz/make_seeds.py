"""Builds a seed directory for one fuzz target, at run time, from the shared corpus of
real command lines (read in place, never copied into the repository) and from the small
hand-written seed lists beside this script.

    python3 fuzz/make_seeds.py classify OUT_DIR [--corpus DIR] [--limit N]
    python3 fuzz/make_seeds.py rules OUT_DIR
    python3 fuzz/make_seeds.py hook OUT_DIR
    python3 fuzz/make_seeds.py scan OUT_DIR
"""

import argparse
import hashlib
import json
from pathlib import Path

HERE = Path(__file__).resolve().parent

# Flag bits of the classify target's first byte (see classify_fuzzer.cpp).
HAS_CONTEXT, CWD, PROJECT_ROOT, HOME_DIR, PROTECTED, ZSH, WITH_RULES = (1 << i for i in range(7))


def classify_input(command, context=None, with_rules=False):
    flags = WITH_RULES if with_rules else 0
    fields = []
    if context is not None:
        flags |= HAS_CONTEXT
        for bit, key in ((CWD, "cwd"), (PROJECT_ROOT, "project_root"), (HOME_DIR, "home_dir")):
            if key in context:
                flags |= bit
                fields.append(context[key])
        if "protected_paths" in context:
            flags |= PROTECTED
            fields.append(":".join(context["protected_paths"]))
        if context.get("shell") == "zsh":
            flags |= ZSH
    head = b"".join(f.encode("utf-8", "surrogateescape") + b"\0" for f in fields)
    return bytes([flags]) + head + command.encode("utf-8", "surrogateescape")


def corpus_commands(directory, limit):
    """An evenly spread sample of at most `limit` distinct commands."""
    commands = []
    for path in sorted(Path(directory).glob("*.jsonl")):
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                try:
                    command = json.loads(line).get("command")
                except (ValueError, AttributeError):
                    continue
                if isinstance(command, str):
                    commands.append(command)
    commands = list(dict.fromkeys(commands))
    step = max(1, len(commands) // limit) if limit else 1
    return commands[::step][:limit] if limit else commands


def write_all(out, inputs):
    out.mkdir(parents=True, exist_ok=True)
    count = 0
    for data in inputs:
        name = hashlib.sha1(data).hexdigest()
        target = out / name
        if not target.exists():
            target.write_bytes(data)
            count += 1
    return count


def classify_seeds(corpus, limit):
    for line in (HERE / "classify_seeds.jsonl").read_text(encoding="utf-8").splitlines():
        if line.strip():
            seed = json.loads(line)
            yield classify_input(seed["command"], seed.get("context"), seed.get("rules", False))
    if corpus and Path(corpus).is_dir():
        for i, command in enumerate(corpus_commands(corpus, limit)):
            # Every fifth corpus line also runs with a context, every seventh with rules.
            context = {"cwd": "/home/u/p", "project_root": "/home/u/p", "home_dir": "/home/u"}
            yield classify_input(command, context if i % 5 == 0 else None, i % 7 == 0)


def rules_seeds():
    for line in (HERE / "rules_seeds.jsonl").read_text(encoding="utf-8").splitlines():
        if line.strip():
            yield json.loads(line)["toml"].encode("utf-8", "surrogateescape")


# The state of a small audit summary (corvane.audit.Summary.state()).
AUDIT_STATE = {
    "version": 1, "top": 2, "classified": 3, "blank": 1, "skipped": [0, 1, 0, 0],
    "levels": [1, 0, 1, 1], "decisions": [1, 1, 1], "guard": [1, 0, 1, 1],
    "factors": [1] + [0] * 12 + [1] + [0] * 6,
    "sources": [["a.log", "lines"], ["history", None]],
    "highest": [
        {"score": 100, "source": "a.log", "line": 2, "level": "critical",
         "command": "rm -rf /", "reason": "File deletion"},
        {"score": 70, "source": "history", "line": 9, "level": "danger",
         "command": "curl x | sh", "reason": "Pipe to shell"},
    ],
}


def hook_seeds():
    """The recorded hook events of the tests, one per format and case, and an audit
    summary's state."""
    yield json.dumps(AUDIT_STATE).encode()
    for path in sorted((HERE.parent / "tests" / "hook_events").glob("*.json")):
        yield path.read_bytes()


# The formats of the scan target's first byte, in the order of corvane::ScanFormat.
SCAN_FORMATS = 14


def scan_seeds():
    """Every file of the scan fixture repositories, as each format."""
    fixture = HERE.parent / "tests" / "scan_fixture"
    for path in sorted(p for p in fixture.rglob("*") if p.is_file()):
        data = path.read_bytes()
        for format_byte in range(SCAN_FORMATS):
            yield bytes([format_byte]) + data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("target", choices=["classify", "rules", "hook", "scan"])
    parser.add_argument("out", type=Path)
    parser.add_argument("--corpus", default=str(HERE.parent.parent / "shared" / "corpus"))
    parser.add_argument("--limit", type=int, default=2000, help="corpus lines, 0 for all")
    args = parser.parse_args()
    if args.target == "classify":
        count = write_all(args.out, classify_seeds(args.corpus, args.limit))
    elif args.target == "hook":
        count = write_all(args.out, hook_seeds())
    elif args.target == "scan":
        count = write_all(args.out, scan_seeds())
    else:
        count = write_all(args.out, rules_seeds())
    print(f"{args.target}: {count} new seeds in {args.out}")


if __name__ == "__main__":
    main()
