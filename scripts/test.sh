#!/usr/bin/env bash
# Sets up, builds and runs every test: the C++ unit tests (ctest) and the Python
# tests against the installed package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

cmake -S . -B build/dev -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=ON >/dev/null
cmake --build build/dev
ctest --test-dir build/dev --output-on-failure -j2

# Run from tests/ so `import corvane` finds the installed package, not the sources.
cd tests && ../.venv/bin/python -m pytest -q -p no:cacheprovider
