#!/usr/bin/env bash
# The sanitizer runs, all with clang:
#   1. the C++ unit tests under AddressSanitizer and UndefinedBehaviorSanitizer;
#   2. the multi-threaded C++ tests under ThreadSanitizer;
#   3. the Python tests against a module built with ASan and UBSan (its own .venv-asan),
#      with the sanitizer runtime preloaded into the interpreter;
#   4. each fuzz target for CORVANE_FUZZ_SECONDS (30) seconds.
# scripts/test.sh runs this between the C++ and the Python tests. Any sanitizer report
# fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/clang-setup.sh
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== C++ unit tests, AddressSanitizer + UndefinedBehaviorSanitizer"
bash scripts/sanitizer-build.sh build/asan address,undefined
cmake --build build/asan
# From the build folder, as ctest runs them: with ccache's base_dir the sources' paths that
# the tests read their data by (__FILE__) are relative to it.
(cd build/asan && ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  ./corvane_tests --gtest_brief=1)

echo "== C++ tests on several threads, ThreadSanitizer"
bash scripts/sanitizer-build.sh build/tsan thread
cmake --build build/tsan --target corvane_thread_tests
(cd build/tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ./corvane_thread_tests --gtest_brief=1 --gtest_filter='*Threads*')

echo "== Python tests, module built with AddressSanitizer + UndefinedBehaviorSanitizer"
[ -x .venv-asan/bin/python ] || python3 -m venv .venv-asan
pip_quiet=(--quiet --disable-pip-version-check)
.venv-asan/bin/python -m pip install "${pip_quiet[@]}" -r requirements-dev.txt
CC=clang CXX=clang++ .venv-asan/bin/python -m pip install "${pip_quiet[@]}" . -Cbuild-dir=build/asan-py \
  -Ccmake.build-type=RelWithDebInfo -Ccmake.define.CORVANE_SANITIZE=address,undefined
runtime=$(clang -print-file-name=libclang_rt.asan-x86_64.so)
# The interpreter itself is not instrumented and keeps memory until exit: no leak check.
(cd tests && CORVANE_SANITIZED=1 LD_PRELOAD="$runtime" ASAN_OPTIONS=detect_leaks=0 \
  ../.venv-asan/bin/python -m pytest -q -p no:cacheprovider -m "not unsanitized")

echo "== Fuzzing"
for target in classify rules hook scan; do
  bash scripts/fuzz.sh "$target" "${CORVANE_FUZZ_SECONDS:-30}"
done
