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
# Options take their value after "=" as well, as render's do.
expect_eq "--opt=value" "$("$PELLMARK" summary --decimal-separator=, "$WORK/comma.txt")" "$out"

out=$(printf '1\n3\n' | "$PELLMARK" summary -)
expect_eq "standard input" "$(printf '%s\n' "$out" | sed -n 4p)" "  n = 2: 2.000 ± 1.000"

# A file saved with a byte-order mark reads like one without: the names stay names.
printf 'Ctrl\tDrug\n1\t4\n3\t6\n' > "$WORK/plain.txt"
printf '\xEF\xBB\xBFCtrl\tDrug\n1\t4\n3\t6\n' > "$WORK/bom.txt"
plain=$("$PELLMARK" summary "$WORK/plain.txt")
expect_eq "byte-order mark" "$("$PELLMARK" summary "$WORK/bom.txt")" "$plain"
expect_eq "byte-order mark on standard input" "$("$PELLMARK" summary - < "$WORK/bom.txt")" "$plain"
expect_contains "names kept" "$plain" "Ctrl"

# CSV files as spreadsheets save them: commas, or semicolons with decimal commas.
printf '"A","B"\r\n1.5,2\r\n2.5,4\r\n' > "$WORK/data.csv"
printf 'A;B\n1,5;2\n2,5;4\n' > "$WORK/semi.CSV"
expect_eq "csv" "$("$PELLMARK" summary "$WORK/data.csv")" "$(printf 'A\tB\n1.5\t2\n2.5\t4\n' | "$PELLMARK" summary -)"
expect_eq "csv with semicolons" "$("$PELLMARK" summary "$WORK/semi.CSV" --decimal-separator , | sed -n 4p)" \
  "  n = 2: 2,000 ± 0,500"

# Tests over repeat means, when asked: Welch (and paired) as R's t.test gives them, after the
# unchanged report; a session keeps the request.
printf 'Ctrl\tDrug\n12.0\t16.2\n12.2\t\n\t17.8\n14.3\t18.0\n\t\n13.7\t15.4\n13.9\t\n' > "$WORK/repeats.txt"
plain=$("$PELLMARK" summary "$WORK/repeats.txt")
out=$("$PELLMARK" summary "$WORK/repeats.txt" --set RepeatTests=true --set PairedRepeats=true)
expect_eq "tests follow the report" "$(printf '%s\n' "$out" | head -n 7)" "$plain"
expect_eq "tests over repeats" "$(printf '%s\n' "$out" | tail -n +8)" \
  "$(printf 'Tests over repeat means (N), two-sided, Welch and paired:\n#1 Ctrl vs #2 Drug:\n  Welch t = -3.121, df = 3.96, p = 0.0360\n  paired t = -4.059, df = 2, p = 0.0557')"
"$PELLMARK" render "$WORK/repeats.txt" -o "$WORK/repeats.pellmark" --set RepeatTests=true
expect_eq "tests from a session" "$("$PELLMARK" summary "$WORK/repeats.pellmark")" \
  "$("$PELLMARK" summary "$WORK/repeats.txt" --set RepeatTests=true)"
expect_eq "one repeat" "$(printf 'A\tB\n1\t2\n3\t5\n' | "$PELLMARK" summary - --set=RepeatTests=true | tail -n 1)" \
  "  Welch: needs 2 or more repeats"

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
unknown option|summary --bogus|unknown option "--bogus"
missing value|summary --decimal-separator|--decimal-separator needs a value
value of a flag|summary --quiet=yes|--quiet takes no value
two inputs|summary a.tsv b.tsv|more than one input
unknown setting|summary --set Bogus=1|unknown setting "Bogus"
bad setting value|summary --set PairedRepeats=maybe|expected true or false
unknown command|frobnicate|unknown command
EOT

# Input and output that fail: one line, exit code 2, never a partial summary on success.
mkdir -p "$WORK/dir"
while IFS='|' read -r name command needle; do
  err=$(bash -c "$command" 2>&1 >/dev/null)
  rc=$?
  expect_eq "$name exit code" "$rc" 2
  expect_contains "$name message" "$err" "$needle"
  expect_eq "$name one line" "$(printf '%s\n' "$err" | wc -l)" 1
done <<EOT
standard input is a folder|"$PELLMARK" summary - < "$WORK/dir"|cannot read standard input: it is a folder
summary to a full disk|"$PELLMARK" summary > /dev/full|cannot write to standard output: No space left on device
EOT
# An endless input under a memory limit (the sanitizers need more address space).
if [ "${PELLMARK_SANITIZE:-0}" != 1 ]; then
  err=$(bash -c "ulimit -v 700000; \"$PELLMARK\" summary /dev/zero" 2>&1 >/dev/null)
  expect_eq "out of memory exit code" "$?" 2
  expect_eq "out of memory message" "$err" \
    "pellmark summary: cannot read /dev/zero: not enough memory for the whole input"
fi

expect_contains "help" "$("$PELLMARK" --help)" "summary"
expect_contains "summary help" "$("$PELLMARK" summary --help)" "--decimal-separator"
expect_contains "version" "$("$PELLMARK" --version)" "pellmark 0.1"
finish
