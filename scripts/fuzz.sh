#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs one of them for a given time:
#
#   bash scripts/fuzz.sh classify|rules|hook|scan SECONDS
#
# The targets are built in build/fuzz. Seeds are built afresh into
# build/fuzz/seeds-TARGET from ../shared/corpus (when it exists; CORVANE_FUZZ_SEED_LINES
# lines of it, 0 for all) and the seed lists in fuzz/.
# Inputs the fuzzer finds interesting stay in build/fuzz/work-TARGET between runs;
# crashes go to build/fuzz/artifacts/. Prints executions per second and the coverage
# reached, and fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz.sh classify|rules|hook|scan SECONDS}
seconds=${2:-60}
case "$target" in
  classify) options=(-max_len=20000 -dict=fuzz/shell.dict) ;;
  rules) options=(-max_len=4096 -dict=fuzz/toml.dict -close_fd_mask=2) ;;  # 2: its failure lines
  hook) options=(-max_len=4096 -dict=fuzz/hook.dict) ;;
  scan) options=(-max_len=8192 -dict=fuzz/scan.dict) ;;
  *) echo "fuzz.sh: unknown target $target" >&2; exit 2 ;;
esac

build=build/fuzz
bash scripts/sanitizer-build.sh "$build" address,undefined fuzz
cmake --build "$build" --target "${target}_fuzzer"

data=$build
python3 fuzz/make_seeds.py "$target" "$data/seeds-$target" --limit "${CORVANE_FUZZ_SEED_LINES:-2000}"
mkdir -p "$data/work-$target" "$data/artifacts"
log="$data/$target.log"
status=0
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
  "$build/fuzz/${target}_fuzzer" "${options[@]}" -max_total_time="$seconds" -timeout=30 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$data/artifacts/$target-" \
  "$data/work-$target" "$data/seeds-$target" >"$log" 2>&1 || status=$?

final=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
cov=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' <<<"$final")
ft=$(sed -n 's/.* ft: \([0-9]*\) .*/\1/p' <<<"$final")
echo "fuzz $target: ${runs:-?} runs in ${seconds} s, ${rate:-?} exec/s, cov: ${cov:-?}, ft: ${ft:-?}"
if [ "$status" -ne 0 ]; then
  echo "fuzz $target: FAILED (exit $status); the end of $log:" >&2
  grep -E -A40 'ERROR|runtime error|deadly signal|Test unit written' "$log" | head -n 80 >&2 || tail -n 40 "$log" >&2
  exit 1
fi
