#!/usr/bin/env bash
# Whole-process timing of `pellmark render`: the built-in sample to SVG (target < 60 ms) and
# four columns of 10,000 values to SVG (target < 300 ms, peak memory < 120 MB).
# Usage: scripts/bench_render_cli.sh [path/to/pellmark]   (default: build/app/pellmark)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
PELLMARK=${1:-$ROOT/build/app/pellmark}
SAMPLE=$ROOT/core/resources/sample_data.tsv
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Four columns of 10,000 values in two groups, from a fixed linear congruential sequence so
# that every run measures the same chart.
awk 'BEGIN {
  print "A\tB\tA\tB"; s = 12345
  for (i = 0; i < 10000; i++) {
    line = ""
    for (c = 0; c < 4; c++) {
      s = (s * 1103515245 + 12345) % 2147483648
      line = line (c ? "\t" : "") sprintf("%.2f", c * 5 + (s / 2147483648) * 40 - 20)
    }
    print line
  }
}' >"$WORK/big.tsv"

median_ms() {  # median_ms NAME COMMAND...: prints the median wall time in ms
  local name=$1
  shift
  if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 3 --runs 30 --export-json "$WORK/$name.json" "$*" >/dev/null
    python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][0]; print(f'{r[\"median\"]*1000:.1f}')" "$WORK/$name.json"
  else
    local times=()
    for _ in $(seq 30); do
      local t0 t1
      t0=$(date +%s%N)
      "$@" >/dev/null
      t1=$(date +%s%N)
      times+=($(((t1 - t0) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {printf "%.1f\n", a[int((NR + 1) / 2)] / 1000}'
  fi
}

peak_mb() {  # peak_mb COMMAND...: maximum resident set size in MB
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {printf "%.1f\n", $2 / 1024}'
}

echo "pellmark: $PELLMARK"
echo "sample -> SVG:        median $(median_ms sample "$PELLMARK" render "$SAMPLE" -o "$WORK/sample.svg") ms" \
  "(target < 60), peak $(peak_mb "$PELLMARK" render "$SAMPLE" -o "$WORK/sample.svg") MB"
echo "4 x 10,000 -> SVG:    median $(median_ms big "$PELLMARK" render "$WORK/big.tsv" -o "$WORK/big.svg") ms" \
  "(target < 300), peak $(peak_mb "$PELLMARK" render "$WORK/big.tsv" -o "$WORK/big.svg") MB (target < 120)"
