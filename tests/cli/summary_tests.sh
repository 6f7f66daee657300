#!/usr/bin/env bash
# pellmark summary / --help / --version as a user runs them.
set -u
. "$(dirname "$0")/lib.sh"

out=$("$PELLMARK" summary)
expect_eq "sample line count" "$(printf '%s\n' "$out" | wc -l)" 19
expect_eq "sample head" "$(printf '%s\n' "$out" | sed -n 3p)" "  N = 3: -20.831 ± 1.635"

printf 'A\tB\n1,5\t2\n2,5\t4\n' > "$WORK/comma.txt"
out=$("$PELLMARK" summary "$WORK/comma.txt" --decimal-separator ,)
expect_eq "comma separator" "$(printf '%s\n' "$out" | sed -n 4p)" "  n = 2: 2,000 ± 0,500"

out=$(printf '1\n3\n' | "$PELLMARK" summary -)
expect_eq "standard input" "$(printf '%s\n' "$out" | sed -n 4p)" "  n = 2: 2.000 ± 1.000"

# Errors: one line on stderr, exit code 2.
while IFS='|' read -r name args needle; do
  # shellcheck disable=SC2086
  err=$("$PELLMARK" $args 2>&1 >/dev/null)
  rc=$?
  expect_eq "$name exit code" "$rc" 2
  expect_contains "$name message" "$err" "$needle"
  expect_eq "$name one line" "$(printf '%s\n' "$err" | wc -l)" 1
done <<EOT
missing file|summary $WORK/nope.txt|cannot read $WORK/nope.txt
folder as input|summary $WORK|it is a folder
bad separator|summary --decimal-separator ;|--decimal-separator
unknown option|summary --bogus|unknown option --bogus
unknown command|frobnicate|unknown command
EOT

expect_contains "help" "$("$PELLMARK" --help)" "summary"
expect_contains "summary help" "$("$PELLMARK" summary --help)" "--decimal-separator"
expect_contains "version" "$("$PELLMARK" --version)" "pellmark 0.1"
finish
