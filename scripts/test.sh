#!/usr/bin/env bash
# Sets up (the wheel built once and installed into .venv), checks the C++ formatting, builds
# and runs every test: the C++ unit tests (ctest); the core built against the newer pinned
# header libraries; the sanitizer builds and the short fuzz runs (scripts/sanitize.sh;
# CORVANE_SKIP_SANITIZE=1 leaves them out); the wheel checked by auditwheel and installed
# into a fresh environment, where the README's examples run; the Python tests.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# The build folders compile the same sources with the same flags (the wheel's and build/dev's
# core, build/asan's and the sanitized module's): let ccache share them. Debug information
# may then name another build folder as where an object was compiled.
export CCACHE_NOHASHDIR=1
bash scripts/setup.sh
# The `corvane[dask]` extra, pinned, for the Dask tests (not in the sanitizer run's venv).
.venv/bin/python -m pip install --quiet --disable-pip-version-check -r requirements-dask.txt
bash scripts/format-check.sh

# g++ by the name the wheel's build uses, so that ccache gives build/dev (and build/headers,
# for the files the header libraries do not reach) the wheel's objects.
CC=gcc CXX=g++ cmake -S . -B build/dev -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=ON >/dev/null
cmake --build build/dev
ctest --test-dir build/dev --output-on-failure -j2

echo "== the core against nlohmann-json and toml++ as pinned in cmake/deps.cmake"
CC=gcc CXX=g++ cmake -S . -B build/headers -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_PINNED_HEADERS=ON \
  -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_CLI=OFF >/dev/null
cmake --build build/headers --target corvane_core

if [ "${CORVANE_SKIP_SANITIZE:-0}" != 1 ]; then
  bash scripts/sanitize.sh
fi

echo "== the wheel: its platform tag, and the README's examples in a fresh environment"
wheel=$(ls dist/corvane-*.whl)
.venv/bin/python -m auditwheel show "$wheel"
python3 -m venv --clear build/fresh-venv
build/fresh-venv/bin/python -m pip install --quiet --disable-pip-version-check "$wheel"
build/fresh-venv/bin/python scripts/readme_examples.py

# Run from tests/ so `import corvane` finds the installed package, not the sources.
cd tests && ../.venv/bin/python -m pytest -q -p no:cacheprovider
