#!/usr/bin/env bash
# Installs, with apt-get, only the Debian 12 packages that are missing.
# Usage: scripts/install-deps.sh [--test]   (--test adds what the test suite needs)
set -euo pipefail

pkgs=(
  build-essential cmake ninja-build pkg-config zlib1g-dev
  qt6-base-dev qt6-qpa-plugins qt6-svg-dev qt6-image-formats-plugins libgl-dev
  fonts-liberation fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea fontconfig
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xclip xdotool imagemagick x11-utils
  at-spi2-core dbus-x11 python3-pyatspi gir1.2-atspi-2.0
  locales desktop-file-utils appstream dpkg-dev file poppler-utils qpdf libxml2-utils libtiff-tools python3-pil
  python3
  clang libclang-rt-dev clang-format
  libharfbuzz-dev libboost-math-dev
  fonts-urw-base35 fonts-dejavu-core fonts-noto-cjk
)

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Decimal-comma locales for the tests that run the program as users in Germany and France do.
want_locales=(de_DE.UTF-8 fr_FR.UTF-8)
have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
gen=0
for l in "${want_locales[@]}"; do
  key=$(echo "$l" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
  if ! grep -qx "$key" <<<"$have"; then
    $SUDO sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    gen=1
  fi
done
if [ $gen -eq 1 ]; then
  echo "Generating locales: ${want_locales[*]}"
  $SUDO locale-gen >/dev/null
fi
