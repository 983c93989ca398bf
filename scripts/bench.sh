#!/usr/bin/env bash
# Runs every benchmark and prints one table: the C++ benchmark of the core against a
# bare tree-sitter parse, then the Python benchmark against bashlex and py-tree-sitter,
# and memory. Writes the same table with the machine's description to bench/RESULTS.md,
# then `corvane scan` of a generated tree against reading it (bench/scan_tree.py), whose
# block of bench/RESULTS.md it rewrites.
#
#   bash scripts/bench.sh                 every corpus line (a few minutes)
#   STRIDE=10 RSS_CALLS=100000 bash scripts/bench.sh   a quick look
set -euo pipefail
cd "$(dirname "$0")/.."
stride="${STRIDE:-1}"
rss_calls="${RSS_CALLS:-1000000}"
parse_limit="${PARSE_LIMIT_S:-60}"

bash scripts/setup.sh
# Benchmark-only packages: not among the module's runtime requirements.
.venv/bin/python -m pip install --quiet --disable-pip-version-check -r requirements-bench.txt

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_BENCH=ON \
  -DCORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench --target corvane_bench

echo "bench: C++ benchmark" >&2
CORVANE_BENCH_STRIDE="$stride" CORVANE_BENCH_PARSE_LIMIT_S="$parse_limit" \
  ./build/bench/bench/corvane_bench --benchmark_out=build/bench/cpp.json \
  --benchmark_out_format=json >&2

echo "bench: Python benchmark" >&2
.venv/bin/python bench/bench.py --cpp-json build/bench/cpp.json \
  --cpp-bin build/bench/bench/corvane_bench --stride "$stride" --rss-calls "$rss_calls" \
  --parse-limit "$parse_limit" --out bench/RESULTS.md

echo "bench: corvane scan of a generated tree" >&2
.venv/bin/python bench/scan_tree.py --out bench/RESULTS.md
