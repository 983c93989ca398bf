#!/usr/bin/env bash
# Whole-process timings of the installed corvane command with hyperfine (Debian):
#   1. `corvane hook` on a Claude Code event and `corvane check 'ls -la'`, beside /bin/true;
#   2. `corvane audit` of the nl2bash corpus on one thread and on every core.
#
#   bash scripts/bench-cli.sh          RUNS=50 bash scripts/bench-cli.sh
# audit exits 2 (the corpus holds blocked lines), hence --ignore-failure. Compare medians;
# on a busy machine look at min and max too.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${RUNS:-30}"
corpus="${CORPUS:-../shared/corpus/nl2bash.jsonl}"

bash scripts/setup.sh
bash scripts/apt-install.sh hyperfine
corvane="$PWD/.venv/bin/corvane"
event="$PWD/tests/hook_events/claude_bash_list.json"

echo "== start-up: hook and check beside /bin/true ($runs runs each)"
hyperfine --style basic --warmup 5 --runs "$runs" --export-json build/bench-cli-start.json \
  /bin/true "$corvane hook < $event" "$corvane check 'ls -la'"

echo "== audit of $corpus: one thread, then every core ($(nproc))"
hyperfine --style basic --ignore-failure --warmup 1 --runs "${AUDIT_RUNS:-5}" --export-json build/bench-cli-audit.json \
  "$corvane audit --jobs 1 --json $corpus" "$corvane audit --json $corpus"
