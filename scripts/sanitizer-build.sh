#!/usr/bin/env bash
# Configures a clang build directory with the given sanitizers, unless already done:
#   bash scripts/sanitizer-build.sh DIR SANITIZERS [fuzz]
# With "fuzz" it builds the libFuzzer targets instead of the unit tests. The two stay
# apart: the fuzzers' coverage instrumentation of the tree-sitter runtime doubles the
# time its error recovery takes, which the unit tests bound.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:?usage: sanitizer-build.sh DIR SANITIZERS [fuzz]}
sanitizers=${2:?usage: sanitizer-build.sh DIR SANITIZERS [fuzz]}
tests=ON fuzz=OFF
[ "${3:-}" = fuzz ] && tests=OFF fuzz=ON
bash scripts/clang-setup.sh
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVANE_BUILD_TESTS="$tests" -DCORVANE_BUILD_FUZZ="$fuzz" -DCORVANE_SANITIZE="$sanitizers" >/dev/null
fi
