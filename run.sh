#!/usr/bin/env bash
# Installs what is missing, builds the application, installs it for this
# user (~/.local: the program, its menu entry and icon) and starts it.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release --target vorbel-vi-vadi
cmake --install build/release --prefix "$HOME/.local" --strip >/dev/null
# The embedded web engine refuses to start as root with its sandbox on.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
exec "$HOME/.local/bin/vorbel-vi-vadi" "$@"
