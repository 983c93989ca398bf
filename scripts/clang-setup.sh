#!/usr/bin/env bash
# Installs clang and its sanitizer and libFuzzer runtimes (Debian packages) when missing.
set -euo pipefail
exec bash "$(dirname "$0")/apt-install.sh" clang libclang-rt-14-dev
