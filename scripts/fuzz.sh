#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer),
# replays the seed corpus in fuzz/corpus and fuzzes each target for a while: three quarters of
# the time with inputs up to 4 KB, the rest with inputs up to 256 KB (real font tables and
# sessions are larger).
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]   (default 20 s, every target)
# New inputs go to build-fuzz/corpus/TARGET, never into the repository; a crash leaves its
# input as build-fuzz/crash-* and stops the script with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_parse fuzz_settings fuzz_svg fuzz_axis fuzz_pdf_fonts fuzz_session fuzz_csv fuzz_raster)
fi
large=$((seconds / 4 > 0 ? seconds / 4 : 1))
small=$((seconds - large > 0 ? seconds - large : 1))

if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELLMARK_FUZZ=ON -DPELLMARK_TESTS=OFF -DPELLMARK_BENCH=OFF -DPELLMARK_WERROR=ON >/dev/null
fi
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
  seeds=fuzz/corpus/$t
  work=build-fuzz/corpus/$t
  log=build-fuzz/$t.log
  mkdir -p "$work"
  echo "== $t: replay of $(ls "$seeds" | wc -l) seeds, then ${small}s + ${large}s of fuzzing"
  if ! "build-fuzz/fuzz/$t" -runs=0 -artifact_prefix=build-fuzz/ "$seeds" >"$log" 2>&1 ||
     ! "build-fuzz/fuzz/$t" -max_total_time="$small" -max_len=4096 -timeout=10 \
         -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/ \
         "$work" "$seeds" >>"$log" 2>&1 ||
     ! "build-fuzz/fuzz/$t" -max_total_time="$large" -max_len=262144 -len_control=0 \
         -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/ \
         "$work" "$seeds" >>"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$t failed; the input is in build-fuzz/ (crash-*, timeout-*, oom-*)"
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$log" | tr '\n' ' '
  echo
done
