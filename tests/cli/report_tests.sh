#!/usr/bin/env bash
# Rows the parser leaves out are named on standard error; the output itself does not change,
# the exit status stays 0, and --quiet silences the notice.
set -u
. "$(dirname "$0")/lib.sh"

printf 'A\tB\n1\t2\n3\t#N/A\n5\t6\n7\tn.d.\n' >"$WORK/na.tsv"
printf 'A\tB\n1\t2\n5\t6\n' >"$WORK/clean.tsv"
notice='2 rows with text among the numbers were left out (first: row 3, "#N/A")'

out=$("$PELLMARK" summary "$WORK/na.tsv" 2>"$WORK/err")
expect_eq "summary exit" "$?" 0
expect_eq "summary notice" "$(cat "$WORK/err")" "pellmark summary: $notice"
expect_eq "summary text" "$out" "$(printf 'A\tB\n1\t2\n5\t6\n' | "$PELLMARK" summary - 2>/dev/null)"
"$PELLMARK" summary "$WORK/na.tsv" --quiet >/dev/null 2>"$WORK/err"
expect_eq "summary --quiet exit" "$?" 0
expect_eq "summary --quiet" "$(cat "$WORK/err")" ""
"$PELLMARK" summary "$WORK/clean.tsv" >/dev/null 2>"$WORK/err"
expect_eq "summary nothing to report" "$(cat "$WORK/err")" ""

printf 'Title\nA\tB\n1\t2\n' | "$PELLMARK" summary - >/dev/null 2>"$WORK/err"
expect_eq "summary names row" "$(cat "$WORK/err")" \
  "pellmark summary: Row 2 gave the column names in place of row 1"

if [ "$PELLMARK_WITH_QT" = 1 ]; then
  "$PELLMARK" render "$WORK/na.tsv" -o "$WORK/na.svg" >"$WORK/out" 2>"$WORK/err"
  expect_eq "render exit" "$?" 0
  expect_eq "render notice" "$(cat "$WORK/err")" "pellmark render: $notice"
  expect_eq "render stdout" "$(cat "$WORK/out")" ""
  "$PELLMARK" render "$WORK/na.tsv" -o "$WORK/quiet.svg" --quiet 2>"$WORK/err"
  expect_eq "render --quiet" "$(cat "$WORK/err")" ""
  if cmp -s "$WORK/na.svg" "$WORK/quiet.svg"; then ok; else bad "render: --quiet changed the chart"; fi
fi
finish
