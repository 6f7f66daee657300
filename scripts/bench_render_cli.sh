#!/usr/bin/env bash
# Whole-process timing of `pellmark render`: the built-in sample to SVG (target < 60 ms),
# four columns of 10,000 values to SVG (target < 300 ms, peak memory < 120 MB), the same to PDF
# with the default Helvetica (Nimbus Sans, CFF outlines; target < 150 ms) and with Arial
# (Liberation Sans, TrueType; target: at most 1.3 times the time before fonts were subset by
# HarfBuzz, 63 ms then), the sample as a 300 dpi PNG (target < 400 ms), and to PNG one column
# of 1,000,000 equal values (target < 1.5 s) and one of 3,000,000 random values with three
# decimals (target < 5 s).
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

# One column of a million equal values, and three million random values with three decimals.
awk 'BEGIN { print "Counts"; for (i = 0; i < 1000000; i++) print "7" }' >"$WORK/equal.tsv"
awk 'BEGIN {
  print "Ratio"; s = 4242
  for (i = 0; i < 3000000; i++) {
    s = (s * 1103515245 + 12345) % 2147483648
    printf "%.3f\n", s / 2147483648
  }
}' >"$WORK/decimals.tsv"

RUNS=30
median_ms() {  # median_ms NAME COMMAND...: prints the median wall time in ms over $RUNS runs
  local name=$1
  shift
  if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 3 --runs "$RUNS" --export-json "$WORK/$name.json" "$*" >/dev/null
    python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][0]; print(f'{r[\"median\"]*1000:.1f}')" "$WORK/$name.json"
  else
    local times=()
    for _ in $(seq "$RUNS"); do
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
echo "4 x 10,000 -> PDF, Helvetica: median $(median_ms pdf "$PELLMARK" render "$WORK/big.tsv" -o "$WORK/big.pdf") ms" \
  "(target < 150)"
echo "4 x 10,000 -> PDF, Arial:     median $(median_ms pdfa "$PELLMARK" render "$WORK/big.tsv" -o "$WORK/big.pdf" --set FontName=Arial) ms" \
  "(target <= 1.3 x the time before HarfBuzz)"
echo "sample -> PNG at 300 dpi: median $(median_ms png300 "$PELLMARK" render "$SAMPLE" -o "$WORK/sample.png" --dpi 300) ms" \
  "(target < 400)"
RUNS=5
echo "1,000,000 equal -> PNG: median $(median_ms equal "$PELLMARK" render "$WORK/equal.tsv" -o "$WORK/equal.png") ms" \
  "(target < 1500), peak $(peak_mb "$PELLMARK" render "$WORK/equal.tsv" -o "$WORK/equal.png") MB"
echo "3,000,000 x.xxx -> PNG: median $(median_ms decimals "$PELLMARK" render "$WORK/decimals.tsv" -o "$WORK/decimals.png") ms" \
  "(target < 5000), peak $(peak_mb "$PELLMARK" render "$WORK/decimals.tsv" -o "$WORK/decimals.png") MB"
