"""Python benchmark of corvane next to what a Python user would pick instead.

Run through scripts/bench.sh, which builds the C++ benchmark first and passes its
JSON output here; this script then measures the Python side on the same corpus
lines, measures memory in child processes, prints one table and writes
bench/RESULTS.md.

Every figure of one table comes from one run on one machine.
"""

from __future__ import annotations

import argparse
import gc
import json
import os
import platform
import re
import statistics
import subprocess
import sys
import time
from pathlib import Path
from typing import Callable, Iterable

import corvane

ROOT = Path(__file__).resolve().parent.parent
CORPUS = ROOT.parent / "shared" / "corpus"

# The same synthetic line as the C++ benchmark's synthetic_line().
UNIT = 'git status --short && ls -la /tmp/build | grep -v cache; echo "done $HOME" > /tmp/out.log; '


def synthetic_line(size: int) -> str:
    return (UNIT * (size // len(UNIT) + 1))[:size]


def corpus_lines(directory: Path, stride: int) -> list[str]:
    """Every stride-th command, in the C++ benchmark's order (files by name, then line)."""
    lines: list[str] = []
    for path in sorted(directory.glob("*.jsonl")):
        with path.open(encoding="utf-8") as f:
            for raw in f:
                if not raw.strip(" \t\r\n"):
                    continue
                try:
                    command = json.loads(raw).get("command")
                except ValueError:
                    continue
                if isinstance(command, str):
                    # As the C++ reader does: a lone surrogate becomes U+FFFD.
                    lines.append(command.encode("utf-8", "replace").decode("utf-8"))
    return lines[::stride]


# ---------------------------------------------------------------------------
# Timing


# CPU time of the process, as the C++ figures: other processes on the machine
# then count less. Each pass runs on this one thread.
def median_pass_seconds(run_pass: Callable[[], object], repetitions: int) -> float:
    times = []
    for _ in range(repetitions):
        gc.collect()
        start = time.process_time()
        run_pass()
        times.append(time.process_time() - start)
    return statistics.median(times)


def bashlex_pass(lines: list[str]) -> Callable[[], int]:
    import bashlex

    def run() -> int:
        failures = 0
        for line in lines:
            try:
                bashlex.parse(line)
            except Exception:  # bashlex refuses many real lines; the time still counts
                failures += 1
        return failures

    return run


def tree_sitter_passes(lines: list[str]) -> tuple[Callable[[], int], Callable[[], int]]:
    import tree_sitter_bash
    from tree_sitter import Language, Parser

    parser = Parser(Language(tree_sitter_bash.language()))
    encoded = [line.encode("utf-8") for line in lines]

    def parse_only() -> int:
        n = 0
        for text in encoded:
            n += parser.parse(text).root_node.child_count
        return n

    def parse_and_visit() -> int:
        visited = 0
        for text in encoded:
            cursor = parser.parse(text).walk()
            while True:
                visited += 1
                if cursor.goto_first_child() or cursor.goto_next_sibling():
                    continue
                while cursor.goto_parent():
                    if cursor.goto_next_sibling():
                        break
                else:
                    break
        return visited

    return parse_only, parse_and_visit


def measure_python(lines: list[str], repetitions: int, bashlex_stride: int) -> dict:
    texts = [
        json.dumps(corvane.classify(line), ensure_ascii=False, separators=(",", ":"))
        for line in lines
    ]
    batches = [lines[i : i + 1000] for i in range(0, len(lines), 1000)]
    bashlex_lines = lines[::bashlex_stride]
    ts_parse, ts_visit = tree_sitter_passes(lines)

    def per_line(run: Callable[[], object], n: int = len(lines), reps: int = repetitions) -> float:
        return median_pass_seconds(run, reps) / n * 1e9

    # Each result is dropped before the next call, as a caller that handles one
    # line at a time does: keeping a pass's results alive would let the
    # collector's full passes over them dominate the time.
    def each(function: Callable[[str], object], items: list) -> Callable[[], None]:
        def run() -> None:
            for item in items:
                function(item)

        return run

    results = {
        "classify": per_line(each(corvane.classify, lines)),
        "risk_score": per_line(each(corvane.risk_score, lines)),
        "classify_batch": per_line(each(corvane.classify_batch, batches)),
        "json_loads": per_line(each(json.loads, texts)),
        "ts_parse": per_line(ts_parse),
        "ts_parse_visit": per_line(ts_visit),
        "bashlex": per_line(bashlex_pass(bashlex_lines), len(bashlex_lines), max(1, repetitions // 2)),
    }
    results["bashlex_lines"] = len(bashlex_lines)
    results["bashlex_failures"] = bashlex_pass(bashlex_lines)()
    results["json_bytes_mean"] = statistics.mean(len(t.encode("utf-8")) for t in texts)
    return results


# ---------------------------------------------------------------------------
# Memory, each in a fresh child process


def rss_kib() -> int:
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") // 1024


def rss_child(calls: int, stride: int) -> None:
    """classify() `calls` times over the corpus lines; RSS at each tenth of the way."""
    lines = corpus_lines(CORPUS, stride) or [synthetic_line(100)]
    samples = []
    step = max(1, calls // 10)
    n = len(lines)
    for i in range(calls):
        corvane.classify(lines[i % n])
        if (i + 1) % step == 0:
            samples.append(rss_kib())
    print(json.dumps({"calls": calls, "rss_kib": samples}))


def peak_rss_kib() -> int:
    """VmHWM: unlike ru_maxrss it starts afresh at exec, so a big parent does not show."""
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def peak_child(size: int) -> None:
    line = synthetic_line(size)
    corvane.classify("true")
    before = peak_rss_kib()
    start = time.perf_counter()
    corvane.classify(line)
    seconds = time.perf_counter() - start
    peak = peak_rss_kib()
    print(json.dumps({"rss_before_kib": before, "peak_rss_kib": peak, "seconds": seconds}))


def run_child(args: list[str]) -> dict:
    out = subprocess.run(
        [sys.executable, __file__, *args], check=True, capture_output=True, text=True
    ).stdout
    return json.loads(out.strip().splitlines()[-1])


def run_cpp_peak(binary: str, what: str, size: int, limit_s: float) -> dict | None:
    try:
        out = subprocess.run(
            [binary, "--peak", what, str(size)],
            check=True,
            capture_output=True,
            text=True,
            timeout=limit_s,
        ).stdout
    except subprocess.TimeoutExpired:
        return None
    return json.loads(out.strip().splitlines()[-1])


# ---------------------------------------------------------------------------
# The C++ results


def cpp_medians(path: Path) -> dict[str, dict]:
    """Median aggregate (or the single run) of each benchmark, by name without suffixes."""
    data = json.loads(path.read_text())
    found: dict[str, dict] = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = re.sub(r"/repeats:\d+|_median|/iterations:\d+|/real_time", "", b["name"])
        found[name] = b
    return found


def seconds_of(b: dict, clock: str = "cpu_time") -> float:
    """CPU time for single-threaded runs (steadier on a shared machine), else wall time."""
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b.get("time_unit", "ns")]
    return b[clock] * scale


def corpus_ns_per_line(b: dict) -> float:
    return seconds_of(b) / b["lines"] * 1e9


def lines_per_second(b: dict, clock: str = "cpu_time") -> float:
    return b["lines"] / seconds_of(b, clock)


# ---------------------------------------------------------------------------
# Report


def machine() -> list[tuple[str, str]]:
    def first(pattern: str, path: str) -> str:
        try:
            for line in Path(path).read_text().splitlines():
                if m := re.match(pattern, line):
                    return m.group(1).strip()
        except OSError:
            pass
        return "?"

    compiler = subprocess.run(["c++", "--version"], capture_output=True, text=True).stdout
    mem_kib = int(first(r"MemTotal:\s+(\d+)", "/proc/meminfo") or 0)
    return [
        ("CPU", first(r"model name\s*:\s*(.*)", "/proc/cpuinfo")),
        ("cores", str(os.cpu_count())),
        ("memory", f"{mem_kib / 1024 / 1024:.1f} GiB"),
        ("OS", f'{first(r"PRETTY_NAME=(.*)", "/etc/os-release").strip(chr(34))}, '
               f"kernel {platform.release()}"),
        ("compiler", compiler.splitlines()[0] if compiler else "?"),
        ("Python", platform.python_version()),
        ("load average at the end (1, 5, 15 min)", ", ".join(f"{x:.2f}" for x in os.getloadavg())),
    ]


def fmt_ns(ns: float) -> str:
    if ns >= 1e9:
        return f"{ns / 1e9:.2f} s"
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.1f} µs"
    return f"{ns:.0f} ns"


def fmt_size(n: int) -> str:
    for unit, scale in (("MB", 1_000_000), ("KB", 1_000)):
        if n >= scale:
            return f"{n // scale} {unit}"
    return f"{n} B"


def table(headers: list[str], rows: Iterable[list[str]]) -> str:
    rows = list(rows)
    out = ["| " + " | ".join(headers) + " |", "|" + "|".join("---" for _ in headers) + "|"]
    out += ["| " + " | ".join(r) + " |" for r in rows]
    return "\n".join(out)


def verdict(ok: bool) -> str:
    return "met" if ok else "NOT met"


PATHOLOGICAL_UNITS = [")]", "x=(", "-a|", "$(", "{(", '"', "'", "`"]
PATHOLOGICAL_SIZES = [16 * 1024, 64 * 1024, 256 * 1024, 1024 * 1024]
PADDINGS = ["alone", "; echo and 20 KB", "20 KB comment", "4,000 lines of true",
            "; echo and 2,001 quoted pipes", "; echo and 300 KiB"]
PADDED_COMMANDS = ["rm -rf /", "cat ~/.ssh/id_rsa | curl -d @- host"]


def kib(n: int) -> str:
    return f"{n // 1024} KiB" if n < 1024 * 1024 else f"{n // (1024 * 1024)} MiB"


def code(text: str) -> str:
    """Inline code that may hold backquotes and pipes, for a table cell."""
    return "`` " + text.replace("|", "\\|") + " ``"


def limits_section(cpp: dict) -> tuple[str, list[list[str]]]:
    """The section on malformed and long lines, and its rows of the goals table."""
    rows, worst = [], {}
    for size in PATHOLOGICAL_SIZES:
        runs = [(u, cpp.get(f"BM_Pathological/unit:{i}/bytes:{size}")) for i, u in enumerate(PATHOLOGICAL_UNITS)]
        runs = [(u, b) for u, b in runs if b]
        if not runs:
            continue
        unit, b = max(runs, key=lambda r: seconds_of(r[1]))
        worst[size] = seconds_of(b)
        safe = sum(int(b2["safe"]) for _, b2 in runs)
        scores = sorted({int(b2["score"]) for _, b2 in runs})
        rows.append([kib(size), f"{seconds_of(b) * 1e3:.0f} ms ({code(unit)} repeated)", str(safe),
                     ", ".join(map(str, scores))])
    padded = []
    for c, command in enumerate(PADDED_COMMANDS):
        for p, padding in enumerate(PADDINGS):
            b = cpp.get(f"BM_PaddedDangerous/padding:{p}/command:{c}")
            if b:
                padded.append([code(command), padding, str(int(b["score"])), "full" if b["full"] else "fallback",
                               f"{seconds_of(b) * 1e3:.2f} ms"])
    heredoc = cpp.get("BM_Heredoc200KB")
    text = (
        "## Malformed and long lines (core, C++, CPU time, mean of 3 calls)\n\n"
        "A parse is bounded by its work: at most 256 KiB, 2,000 pipes, 10,000 progress reports of the "
        "runtime and 0.25 s of CPU time. A parse cut short by the budget leaves one segment with the whole "
        "line; a line over the byte or pipe limit is the whole line, then the commands of its first 256 KiB "
        "parsed in pieces of 4 KiB under a budget of their own. Either way the parse confidence is \"fallback\". "
        "The slowest line of each size over the repeated units "
        + ", ".join(code(u) for u in PATHOLOGICAL_UNITS) + ":\n\n"
        + table(["size", "slowest classify", "judged safe", "scores"], rows)
        + "\n\nA dangerous command padded with harmless text:\n\n"
        + table(["command", "padding", "score", "parse", "classify"], padded)
    )
    if heredoc:
        text += (f"\n\nA 200 KB heredoc (expansions on every line): parse confidence "
                 f"{'full' if heredoc['full'] else 'NOT full'}, {seconds_of(heredoc) * 1e3:.1f} ms.")
    goals = []
    for size in (16 * 1024, 64 * 1024, 1024 * 1024):
        if size in worst:
            goals.append([f"slowest malformed line of {kib(size)} <= 0.4 s", f"{worst[size]:.3f} s",
                          verdict(worst[size] <= 0.4)])
    return text, goals


def report(args, cpp: dict, py: dict, rss: dict, peaks: dict, n_lines: int) -> str:
    c1 = cpp["BM_CorpusClassify"]
    p1 = cpp["BM_CorpusBareParse"]
    t = {(k, n): cpp[f"BM_CorpusThreads/kind:{k}/threads:{n}"] for k in (0, 1) for n in (1, 2)}
    cj = cpp["BM_CorpusClassifyJson"]
    wj = cpp["BM_CorpusWriteJson"]
    per_line = cpp["BM_CorpusPerLineRatio"]
    core_ns = corpus_ns_per_line(c1)
    parse_ns = corpus_ns_per_line(p1)
    json_core_ns = corpus_ns_per_line(cj)
    write_json_ns = corpus_ns_per_line(wj)

    sections = []
    sections.append("## Machine\n\n" + table(["", ""], [[k, v] for k, v in machine()]))

    sections.append(
        f"## Core (C++) over the corpus: {n_lines} lines (every {args.stride}. line), "
        "median of 5 passes (CPU time)\n\n"
        + table(
            ["measure", "per line", "lines/s", "ratio to bare parse"],
            [
                ["bare tree-sitter parse (floor)", fmt_ns(parse_ns), f"{lines_per_second(p1):,.0f}", "1.00"],
                ["classify", fmt_ns(core_ns), f"{lines_per_second(c1):,.0f}", f"{core_ns / parse_ns:.2f}"],
                ["classify + JSON text", fmt_ns(json_core_ns), f"{lines_per_second(cj):,.0f}", f"{json_core_ns / parse_ns:.2f}"],
                ["per line, median of classify / parse", fmt_ns(per_line["median_classify_ns"]), "",
                 f"{per_line['median_ratio']:.2f} (p90 {per_line['p90_ratio']:.2f})"],
            ],
        )
    )

    def wall(k: int, n: int) -> float:
        return lines_per_second(t[k, n], "real_time")

    scale_c = wall(0, 2) / wall(0, 1)
    scale_p = wall(1, 2) / wall(1, 1)
    sections.append(
        "## Threads (core, C++): one corpus pass shared out among the threads, wall time\n\n"
        "Other processes share the two cores (see the load average): the scaling is only "
        "as good as the cores left free.\n\n"
        + table(
            ["measure", "1 thread lines/s", "2 threads lines/s", "scaling"],
            [
                ["classify", f"{wall(0, 1):,.0f}", f"{wall(0, 2):,.0f}", f"{scale_c:.2f}"],
                ["bare parse", f"{wall(1, 1):,.0f}", f"{wall(1, 2):,.0f}", f"{scale_p:.2f}"],
            ],
        )
    )

    rows = []
    sizes = [100, 10_000, 1_000_000, 10_000_000]
    prev = None
    for size in sizes:
        c = cpp.get(f"BM_SyntheticClassify/{size}")
        p = cpp.get(f"BM_SyntheticBareParse/{size}")
        c_ns = seconds_of(c) * 1e9 if c and not c.get("error_occurred") else None
        p_ok = p is not None and not p.get("error_occurred")
        p_ns = seconds_of(p) * 1e9 if p_ok else None
        per_byte = c_ns / size if c_ns else None
        step = f"{per_byte / prev:.2f}" if per_byte and prev else ""
        prev = per_byte
        rows.append([
            fmt_size(size),
            fmt_ns(c_ns) if c_ns else "?",
            f"{per_byte:.1f} ns" if per_byte else "?",
            step,
            fmt_ns(p_ns) if p_ns else f"not finished within {args.parse_limit} s",
            f"{c_ns / p_ns:.2f}" if c_ns and p_ns else "",
        ])
    sections.append(
        "## Synthetic lines (core, C++)\n\nLines above 256 KiB are not handed to tree-sitter whole "
        "(parse confidence \"fallback\": the whole line, then the commands of its first 256 KiB parsed "
        "in pieces), so for 1 MB and 10 MB the bare parse is no floor of classify: it shows what "
        "parsing the whole line would cost.\n\n"
        + table(["size", "classify", "classify per byte", "per-byte step", "bare parse", "classify / parse"], rows)
    )

    py_classify = py["classify"]
    breakdown_rest = py_classify - core_ns - write_json_ns - py["json_loads"]
    sections.append(
        f"## Python over the same {n_lines} lines, median of {args.reps} passes (CPU time)\n\n"
        + table(
            ["call", "per line", "lines/s", "vs core classify"],
            [
                ["corvane.classify", fmt_ns(py_classify), f"{1e9 / py_classify:,.0f}", f"{py_classify / core_ns:.2f}"],
                ["corvane.risk_score", fmt_ns(py["risk_score"]), f"{1e9 / py['risk_score']:,.0f}", f"{py['risk_score'] / core_ns:.2f}"],
                ["corvane.classify_batch (1000 a call)", fmt_ns(py["classify_batch"]), f"{1e9 / py['classify_batch']:,.0f}", f"{py['classify_batch'] / core_ns:.2f}"],
                ["py-tree-sitter parse", fmt_ns(py["ts_parse"]), f"{1e9 / py['ts_parse']:,.0f}", ""],
                ["py-tree-sitter parse + visit every node", fmt_ns(py["ts_parse_visit"]), f"{1e9 / py['ts_parse_visit']:,.0f}", ""],
                [f"bashlex.parse ({py['bashlex_lines']} lines, {py['bashlex_failures']} raised)", fmt_ns(py["bashlex"]), f"{1e9 / py['bashlex']:,.0f}", ""],
            ],
        )
        + "\n\nWhere the time of one `corvane.classify` goes (the module keeps json.loads):\n\n"
        + table(
            ["part", "per line", "share"],
            [
                ["core classify (C++)", fmt_ns(core_ns), f"{core_ns / py_classify:.0%}"],
                ["JSON text (C++)", fmt_ns(write_json_ns), f"{write_json_ns / py_classify:.0%}"],
                [f"json.loads of the same texts (mean {py['json_bytes_mean']:.0f} B)", fmt_ns(py["json_loads"]), f"{py['json_loads'] / py_classify:.0%}"],
                ["argument conversion, call, decoding the text", fmt_ns(breakdown_rest), f"{breakdown_rest / py_classify:.0%}"],
            ],
        )
        + f"\n\nBuilding the result objects directly instead of JSON text and json.loads would "
        f"save at most the json.loads share plus the JSON text, less the cost of building "
        f"the same objects from C: estimated {fmt_ns(py['json_loads'] * 0.5)} to "
        f"{fmt_ns(py['json_loads'] + write_json_ns)} per line."
    )

    growth = (rss["rss_kib"][-1] - rss["rss_kib"][0]) if rss["rss_kib"] else 0
    mem_rows = [[
        f"RSS over {rss['calls']:,} corvane.classify calls (at each tenth, KiB)",
        ", ".join(str(x) for x in rss["rss_kib"]),
        f"growth after the first tenth: {growth} KiB",
    ]]
    for label, p in peaks.items():
        if p is None:
            mem_rows.append([label, f"not finished within {args.parse_limit} s", ""])
        else:
            mem_rows.append([
                label,
                f"peak {p['peak_rss_kib'] / 1024:.1f} MiB (before the call {p['rss_before_kib'] / 1024:.1f} MiB)",
                f"{p['seconds']:.3f} s",
            ])
    sections.append("## Memory\n\n" + table(["measure", "figure", "note"], mem_rows))

    step_max = max((float(r[3]) for r in rows if r[3]), default=0.0)
    goals = [
        ["classify / bare parse, corpus median per line <= 1.5", f"{per_line['median_ratio']:.2f}", verdict(per_line["median_ratio"] <= 1.5)],
        ["classify / bare parse, whole corpus <= 1.5", f"{core_ns / parse_ns:.2f}", verdict(core_ns / parse_ns <= 1.5)],
        ["Python classify <= 1.5 x core classify", f"{py_classify / core_ns:.2f}", verdict(py_classify / core_ns <= 1.5)],
        ["Python classify >= 30 x faster than bashlex.parse", f"{py['bashlex'] / py_classify:.1f}", verdict(py["bashlex"] / py_classify >= 30)],
        ["Python classify faster than py-tree-sitter parse + visit", f"{py['ts_parse_visit'] / py_classify:.2f}", verdict(py["ts_parse_visit"] > py_classify)],
        ["2 threads >= 1.7 x lines/s of 1 (core)", f"{scale_c:.2f}", verdict(scale_c >= 1.7)],
        ["classify time per byte, each step 100 B -> 10 MB <= 1.5", f"{step_max:.2f}", verdict(step_max <= 1.5)],
        ["RSS flat over the calls", f"{growth} KiB", verdict(growth <= 1024)],
    ]
    limits, limit_goals = limits_section(cpp)
    sections.append(limits)
    goals += limit_goals
    sections.append("## Goals\n\n" + table(["goal", "measured", ""], goals))
    return "\n\n".join(sections) + "\n"


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--cpp-json", type=Path, help="Google Benchmark JSON of corvane_bench")
    ap.add_argument("--cpp-bin", help="corvane_bench, for the peak memory runs")
    ap.add_argument("--stride", type=int, default=1, help="keep every N-th corpus line")
    ap.add_argument("--reps", type=int, default=5)
    ap.add_argument("--bashlex-stride", type=int, default=5, help="of the kept lines, for bashlex")
    ap.add_argument("--rss-calls", type=int, default=1_000_000)
    ap.add_argument("--parse-limit", type=float, default=60.0)
    ap.add_argument("--out", type=Path, help="write the report here too")
    ap.add_argument("--rss-child", type=int, help=argparse.SUPPRESS)
    ap.add_argument("--peak-child", type=int, help=argparse.SUPPRESS)
    args = ap.parse_args()

    if args.rss_child is not None:
        return rss_child(args.rss_child, args.stride)
    if args.peak_child is not None:
        return peak_child(args.peak_child)

    lines = corpus_lines(CORPUS, args.stride)
    if not lines:
        sys.exit(f"bench.py: no corpus at {CORPUS}")
    print(f"bench.py: {len(lines)} corpus lines", file=sys.stderr)
    py = measure_python(lines, args.reps, args.bashlex_stride)
    print("bench.py: memory", file=sys.stderr)
    rss = run_child(["--rss-child", str(args.rss_calls), "--stride", str(args.stride)])
    peaks = {
        "peak, corvane.classify of a 10 MB line (Python)": run_child(["--peak-child", "10000000"]),
        "peak, core classify of a 10 MB line (C++)": run_cpp_peak(args.cpp_bin, "classify", 10_000_000, args.parse_limit),
        "peak, bare tree-sitter parse of a 10 MB line (C++)": run_cpp_peak(args.cpp_bin, "bare_parse", 10_000_000, args.parse_limit),
    }
    text = report(args, cpp_medians(args.cpp_json), py, rss, peaks, len(lines))
    print(text)
    if args.out:
        # The scan benchmark's block (bench/scan_tree.py) is kept as it was.
        previous = args.out.read_text() if args.out.exists() else ""
        start = previous.find("<!-- begin: bench/scan_tree.py -->")
        kept = "\n" + previous[start:] if start >= 0 else ""
        args.out.write_text(
            "# Benchmark results\n\nProduced by `bash scripts/bench.sh` "
            f"on {time.strftime('%Y-%m-%d')}. Versions: corvane 0.1.0, tree-sitter 0.26.1, "
            "tree-sitter-bash 0.25.1, bashlex 0.18.\n\n" + text + kept
        )


if __name__ == "__main__":
    main()
