#!/usr/bin/env bash
# Installs what is missing, builds the application, installs it for this
# user (~/.local: the program, its menu entry and icon) and starts it.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

# Cameras are told to send to port 21, which Linux keeps for root. This
# computer is asked once (through sudo) to let its users open ports from 21
# up; the README says why this is not done with a file capability.
allow_port_21() {
  local conf=/etc/sysctl.d/60-vorbel-vi-vadi.conf setting=net.ipv4.ip_unprivileged_port_start
  local start
  start=$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start 2>/dev/null || echo 1024)
  if [ "$(id -u)" -eq 0 ] || [ "$start" -le 21 ]; then return 0; fi
  echo "Allowing port 21 for the cameras ($setting = 21, kept in $conf; asks for your sudo password)."
  if command -v sudo >/dev/null \
    && echo "$setting = 21" | sudo tee "$conf" >/dev/null \
    && sudo sysctl -q -w "$setting=21"; then
    return 0
  fi
  echo "Port 21 stays closed: set the cameras to port 2121, or run ./run.sh again to allow it." >&2
}
allow_port_21

cmake --preset release >/dev/null
cmake --build --preset release --target vorbel-vi-vadi
# Beside the installed program and renamed over it: a copy that is running
# now keeps running, and the next start takes the new one.
./scripts/install-for-user.sh build/release "$HOME/.local"
# The embedded web engine refuses to start as root with its sandbox on.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
exec "$HOME/.local/bin/vorbel-vi-vadi" "$@"
