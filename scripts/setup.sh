#!/usr/bin/env bash
# Installs what the build and the tests need, then builds the wheel once (scripts/wheel.sh)
# and installs it into .venv. Safe to run again: the packages and the environment are made
# only when missing, and the build reuses build/ and ccache.
set -euo pipefail
cd "$(dirname "$0")/.."

# python3-dev and python3-venv: what Debian's own Python needs to build the module and to
# make environments.
bash scripts/apt-install.sh g++ cmake ninja-build ccache python3-dev python3-venv \
  libtomlplusplus-dev libcli11-dev nlohmann-json3-dev libfmt-dev \
  libgtest-dev libbenchmark-dev

if [ ! -x .venv/bin/python ]; then
  python3 -m venv .venv
fi
pip_quiet=(--quiet --disable-pip-version-check)
.venv/bin/python -m pip install "${pip_quiet[@]}" --upgrade pip
.venv/bin/python -m pip install "${pip_quiet[@]}" -r requirements-dev.txt
bash scripts/wheel.sh >&2
.venv/bin/python -m pip install "${pip_quiet[@]}" --force-reinstall --no-deps dist/corvane-*.whl
