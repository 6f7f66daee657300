#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test:
# the unit, Qt (offscreen) and command-line tests, then all of them again (but the end-to-end
# and packaging tests) in a Qt build under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
scripts/check-format.sh

if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLMARK_WERROR=ON >/dev/null
fi
cmake --build build -j"$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

# The window's QtTest programs, the render path and the command line under the sanitizers
# too (Qt's own libraries are not instrumented). Configured every time, so that an older
# core-only folder turns into this one.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLMARK_WERROR=ON \
  -DPELLMARK_SANITIZE=ON -DPELLMARK_WITH_QT=ON -DPELLMARK_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" -E '^(e2e_|packaging$)')

# The fuzz targets: replay of the seed corpus, then 20 s of fuzzing per target.
scripts/fuzz.sh 20
