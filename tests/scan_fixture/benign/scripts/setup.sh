#!/usr/bin/env bash
set -euo pipefail
echo "setting up"
npm ci
