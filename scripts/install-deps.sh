#!/usr/bin/env bash
# Installs the Debian packages the application, its tests and benchmarks need.
# Skips apt entirely when every package is already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-svg-dev
  qt6-multimedia-dev qt6-webengine-dev qt6-webchannel-dev qtkeychain-qt6-dev qcoro-qt6-dev
  qt6-xdgdesktopportal-platformtheme
  libexiv2-dev libqrencode-dev libheif-dev libjpeg62-turbo-dev
  libcanberra-dev sound-theme-freedesktop zbar-tools libcurl4-openssl-dev libssl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  gnome-keyring dbus-daemon dbus-x11 xvfb xauth x11-utils trayer libxcb1-dev
  fonts-thai-tlwg fonts-noto-core fonts-material-design-icons-iconfont
  curl lftp imagemagick iproute2
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
