#!/usr/bin/env bash
# Sets up, checks the C++ formatting, builds and runs every test: the C++ unit tests
# (ctest) and the Python tests against the installed package; between the two, the
# sanitizer builds and the short fuzz runs (scripts/sanitize.sh; CORVANE_SKIP_SANITIZE=1 leaves them out).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The `corvane[dask]` extra, pinned, for the Dask tests (not in the sanitizer run's venv).
.venv/bin/python -m pip install --quiet --disable-pip-version-check -r requirements-dask.txt
bash scripts/format-check.sh

cmake -S . -B build/dev -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=ON >/dev/null
cmake --build build/dev
ctest --test-dir build/dev --output-on-failure -j2

if [ "${CORVANE_SKIP_SANITIZE:-0}" != 1 ]; then
  bash scripts/sanitize.sh
fi

# Run from tests/ so `import corvane` finds the installed package, not the sources.
cd tests && ../.venv/bin/python -m pytest -q -p no:cacheprovider
