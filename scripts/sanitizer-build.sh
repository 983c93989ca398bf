#!/usr/bin/env bash
# Configures a clang build directory with the given sanitizers, unless already done:
#   bash scripts/sanitizer-build.sh DIR SANITIZERS
# build/asan (address,undefined) holds both the unit tests and the fuzz targets: the
# fuzzers' coverage instrumentation needs nothing at run time outside libFuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:?usage: sanitizer-build.sh DIR SANITIZERS}
sanitizers=${2:?usage: sanitizer-build.sh DIR SANITIZERS}
bash scripts/clang-setup.sh
fuzz=OFF
[ "$sanitizers" = address,undefined ] && fuzz=ON
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVANE_BUILD_TESTS=ON -DCORVANE_BUILD_FUZZ="$fuzz" -DCORVANE_SANITIZE="$sanitizers" >/dev/null
fi
