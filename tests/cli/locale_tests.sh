#!/usr/bin/env bash
# Under a decimal-comma locale the command line writes exactly what it writes under C.UTF-8:
# the locale must never reach a number (Qt sets the C library's locale from the environment).
set -u
. "$(dirname "$0")/lib.sh"

DATA="$PELLMARK_TEST_DATA_DIR/render_small.tsv"
COMMA="$PELLMARK_TEST_DATA_DIR/render_small_comma.tsv"

for loc in de_DE.UTF-8 fr_FR.UTF-8; do
  if ! LC_ALL=$loc locale 2>&1 | grep -q 'Cannot set'; then ok; else
    bad "$loc is not installed (scripts/install-deps.sh generates it)"
  fi
  # summary: the same text with either separator
  for args in "" "$DATA" "$COMMA --decimal-separator ,"; do
    # shellcheck disable=SC2086
    want=$(LC_ALL=C.UTF-8 "$PELLMARK" summary $args)
    # shellcheck disable=SC2086
    got=$(LC_ALL=$loc "$PELLMARK" summary $args)
    expect_eq "$loc summary [$args]" "$got" "$want"
  done

  [ "$PELLMARK_WITH_QT" = 1 ] || continue
  # render: byte-identical SVG and PDF for the same arguments, also where the range comes
  # from the data
  i=0
  while IFS= read -r args; do
    i=$((i + 1))
    for ext in svg pdf; do
      # shellcheck disable=SC2086
      LC_ALL=C.UTF-8 "$PELLMARK" render $args -o "$WORK/c$i.$ext" 2>"$WORK/err" ||
        bad "$loc render [$args] under C.UTF-8: $(cat "$WORK/err")"
      # shellcheck disable=SC2086
      LC_ALL=$loc "$PELLMARK" render $args -o "$WORK/l$i.$ext" 2>"$WORK/err" ||
        bad "$loc render [$args]: $(cat "$WORK/err")"
      if cmp -s "$WORK/c$i.$ext" "$WORK/l$i.$ext"; then ok; else
        bad "$loc render [$args]: the $ext file differs from the C.UTF-8 one"
      fi
    done
  done <<EOT
$DATA
$COMMA --decimal-separator ,
$DATA --preset wembrel --set FontName=Arial
$DATA --set LowY=-0.5 --set HighY=2.5 --set YStep=0.25
EOT
  # The automatic range of data from 0.4 to 2.2 is 0..3 in steps of 0.6, not the start-up 80.
  printf 'A\tB\n0.4\t1.1\n2.2\t0.9\n' >"$WORK/small.tsv"
  LC_ALL=$loc "$PELLMARK" render "$WORK/small.tsv" -o "$WORK/small.svg"
  svg=$(cat "$WORK/small.svg")
  expect_contains "$loc automatic range step" "$svg" ">0.6</text>"
  expect_contains "$loc automatic range top label" "$svg" ">3.0</text>"
  case "$svg" in *">80</text>"*) bad "$loc automatic range: the start-up range is drawn" ;; *) ok ;; esac
done
finish
