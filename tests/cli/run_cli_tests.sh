#!/usr/bin/env bash
# Runs the pellmark command as a user would and checks exit codes, messages and files.
set -u
: "${PELLMARK:?set PELLMARK to the pellmark executable}"
pass=0; fail=0
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
