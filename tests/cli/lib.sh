# Helpers shared by the command-line test scripts. Each script sources this file, calls
# the expect_ helpers for every case and ends with finish.
pass=0
fail=0
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

ok() { pass=$((pass + 1)); }
bad() { fail=$((fail + 1)); echo "FAIL: $*" >&2; }

# expect_eq NAME ACTUAL EXPECTED
expect_eq() {
  if [ "$2" == "$3" ]; then ok; else bad "$1: got [$2], expected [$3]"; fi
}

# expect_contains NAME TEXT NEEDLE
expect_contains() {
  case "$2" in *"$3"*) ok ;; *) bad "$1: [$2] does not contain [$3]" ;; esac
}

finish() {
  echo "$pass passed, $fail failed"
  [ "$fail" -eq 0 ]
}
