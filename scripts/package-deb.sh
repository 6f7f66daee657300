#!/usr/bin/env bash
# Builds a Release build and the Debian package pellmark_VERSION_ARCH.deb in build-package/.
# Install it with: apt-get install ./build-package/pellmark_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DPELLMARK_TESTS=OFF -DPELLMARK_BENCH=OFF >/dev/null
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/pellmark_*.deb
