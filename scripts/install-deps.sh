#!/usr/bin/env bash
# Installs, with apt-get, only the Debian 12 packages that are missing.
# Usage: scripts/install-deps.sh [--test]   (--test adds what the test suite needs)
set -euo pipefail

pkgs=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-svg-dev qt6-image-formats-plugins libgl-dev
  fonts-liberation fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea fontconfig
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xclip xdotool imagemagick x11-utils
)

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
