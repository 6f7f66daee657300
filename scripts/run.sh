#!/usr/bin/env bash
# Installs what is missing, builds Pellmark (Release) and runs it.
# Arguments are passed to pellmark (for example: scripts/run.sh render --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ ! -f build-release/CMakeCache.txt ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPELLMARK_TESTS=OFF -DPELLMARK_BENCH=OFF >/dev/null
fi
cmake --build build-release --target pellmark -j"$(nproc)"
exec build-release/app/pellmark "$@"
