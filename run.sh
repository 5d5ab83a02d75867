#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release --target vorbel-vi-vadi
exec ./build/release/src/app/vorbel-vi-vadi "$@"
