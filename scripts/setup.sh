#!/usr/bin/env bash
# Installs what the build and the tests need, then builds and installs the
# Python package into .venv. Safe to run again: it only does what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/apt-install.sh g++ cmake ninja-build ccache libtomlplusplus-dev libgtest-dev \
  libcli11-dev nlohmann-json3-dev libfmt-dev \
  libbenchmark-dev

if [ ! -x .venv/bin/python ]; then
  python3 -m venv .venv
fi
.venv/bin/python -m pip install --quiet --disable-pip-version-check --upgrade pip
.venv/bin/python -m pip install --quiet --disable-pip-version-check -r requirements-dev.txt
.venv/bin/python -m pip install --quiet --disable-pip-version-check .
