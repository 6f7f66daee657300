# Hostile input for summary and render: every run ends with exit 0 and a sound result, or with
# exit 2 and one line on standard error; never an abort. Each run has a bound on its memory.
source "$(dirname "$0")/lib.sh"

# Fixtures, made here so that the repository holds no large files.
python3 - "$WORK" <<'EOF'
import sys, os, random
w = sys.argv[1]
def put(name, data):
    with open(os.path.join(w, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode())
random.seed(7)
put('binary', bytes(random.getrandbits(8) for _ in range(200000)))
put('nul', 'A\tB\n1\x002\t3\n4\t5\n\x00\x00\n')
put('bad_utf8', b'\xff\xfe\xc3\x28A\tB\n1\t2\n\xe2\x82\n3\t4\n')
put('utf16', '\ufeffA\tB\n1\t2\n3\t4\n'.encode('utf-16-le'))
put('wide', '\t'.join('C%d' % i for i in range(10000)) + '\n' +
    '\t'.join(str(i % 97) for i in range(10000)) + '\n')
put('tabs', '\t' * (50 * 1000 * 1000))
put('tab_lines', ('\t' * 99 + '\n') * 100000)
put('cr_only', 'A\rB\r1\r2\r\r3\r4\r')
put('nan_text', 'A\tB\nNaN\tinf\n-inf\t1e400\n1\t2\n')
put('big', 'A\n1e308\n1e308\n1e308\n')
put('both_ends', 'A\tB\n-1e308\t1e308\n-1.7976931348623157e308\t1.7976931348623157e308\n')
put('tiny', 'A\n1e-9\n2e-9\n3e-9\n')
put('plain', 'A\tB\n1\t2\n3\t4\n')
put('too_wide', '\t'.join(['1'] * 65537) + '\n')
# 65,536 distinct names of 100 characters that differ only at their ends.
put('many_names', '\t'.join(('N%d' % i).rjust(100, 'x') for i in range(65536)) + '\n' +
    '\t'.join(['1'] * 65536) + '\n')
put('latin1', 'Gr\xf6\xdfe \xb5m\tB\n1\t2\n'.encode('latin-1'))
put('escapes', 'R\x1b[31med\x07!\tB\x9b2J\n1\t2\nt\x1b]0;title\x07t\t3\n'.encode())
# A quote opened in line 3 and never closed, 10,000 rows.
put('open_quote.csv', 'A,B\n1,2\n3,"note\n' + ''.join('%d,%d\n' % (i, i) for i in range(9998)))
put('opl.tsv', '1.234567\n' * 5555555)
EOF

# run KB COMMAND...: one run under a virtual memory bound of KB kilobytes; sets code, out, err.
run() {
  local kb=$1
  shift
  local cmd=$1
  shift
  # AddressSanitizer reserves terabytes of address space: the bound holds for plain builds.
  if [ "${PELLMARK_SANITIZE:-0}" = 1 ]; then kb=unlimited; fi
  (ulimit -v "$kb" && exec "$PELLMARK" "$cmd" --quiet "$@") >"$WORK/stdout" 2>"$WORK/stderr"
  code=$?
  out=$(tr -d '\0' <"$WORK/stdout")
  err=$(tr -d '\0' <"$WORK/stderr")
}

lines() { if [ -z "$1" ]; then echo 0; else printf '%s\n' "$1" | wc -l; fi; }

GB=1048576
# input | memory bound (KB) | expected exit | part of the first summary line or of the message
summary_cases=(
  "binary|$GB|0|Groups:"
  "nul|$GB|0|Groups: 2"
  "bad_utf8|$GB|0|Groups: 2"
  "utf16|$GB|0|Groups: 2"
  "latin1|$GB|0|Groups: 2"
  "many_names|$GB|0|Groups: 65536"
  "wide|$GB|0|Groups: 10000"
  "tabs|$GB|0|Groups: 0"
  "tab_lines|$GB|0|Groups: 0"
  "cr_only|$GB|0|Groups: 1"
  "nan_text|$GB|0|Groups: 2"
  "big|$GB|0|Groups: 1"
  "too_wide|$GB|2|the data has more than 65536 columns with numbers"
)
for c in "${summary_cases[@]}"; do
  IFS='|' read -r name kb want part <<<"$c"
  run "$kb" summary "$WORK/$name"
  expect_eq "summary $name: exit" "$code" "$want"
  if [ "$want" = 0 ]; then
    expect_contains "summary $name: report" "$(head -n 1 <<<"$out")" "$part"
    expect_eq "summary $name: quiet" "$err" ""
  else
    expect_eq "summary $name: one line" "$(lines "$err")" 1
    expect_contains "summary $name: message" "$err" "$part"
  fi
done

# Numbers near the double limits: every statistic is a number.
run "$GB" summary "$WORK/both_ends"
expect_eq "summary both ends: exit" "$code" 0
expect_eq "summary both ends: no inf or nan" "$(grep -ci 'inf\|nan' <<<"$out")" 0
expect_contains "summary 1e308: finite mean" "$(run "$GB" summary "$WORK/big"; echo "$out")" \
  "n = 3: 1000000000000000010979063629440455417404923096773118463368106829031575854049114915371633289784946888990612496697211725156115902837431400883283070091981460460312716645029330271856974896995885590433383844661650011784268976262129451776280911957867074581227839701717844151052918028932078732729748857154302231183"

# Many distinct names are matched through a hash: well within a minute (hours when every
# name was compared with every earlier one).
timeout 60 "$PELLMARK" summary --quiet "$WORK/many_names" >/dev/null
expect_eq "many names: within a minute" "$?" 0

# The encoding assumed is said when it is not UTF-8; names survive it.
"$PELLMARK" summary "$WORK/latin1" >"$WORK/stdout" 2>"$WORK/stderr"
expect_eq "latin-1: exit" "$?" 0
expect_contains "latin-1: name" "$(cat "$WORK/stdout")" "Größe µm"
expect_eq "latin-1: notice" "$(cat "$WORK/stderr")" \
  "pellmark summary: $WORK/latin1: not UTF-8 text, read as Windows-1252 (Latin-1)"
"$PELLMARK" summary "$WORK/utf16" >"$WORK/stdout" 2>"$WORK/stderr"
expect_eq "utf-16: notice" "$(cat "$WORK/stderr")" "pellmark summary: $WORK/utf16: read as UTF-16 LE text"

# A quote never closed in a CSV file costs its own row only, named by its line.
"$PELLMARK" summary "$WORK/open_quote.csv" >"$WORK/stdout" 2>"$WORK/stderr"
expect_eq "open quote: exit" "$?" 0
expect_contains "open quote: every other row" "$(cat "$WORK/stdout")" "n = 9999"
expect_eq "open quote: notices" "$(cat "$WORK/stderr")" \
  "pellmark summary: $WORK/open_quote.csv: the quote opened in line 3 is never closed: its field ends with that line
pellmark summary: 1 row with text among the numbers was left out (row 3, \"note\")"

# Control characters of the data or of a name never reach the terminal as they are.
"$PELLMARK" summary "$WORK/escapes" >"$WORK/stdout" 2>"$WORK/stderr"
expect_eq "escapes: exit" "$?" 0
expect_eq "escapes: no control bytes out" "$(LC_ALL=C grep -c $'[\x01-\x08\x0b-\x1f\x7f]\|\xc2[\x80-\x9f]' "$WORK/stdout" "$WORK/stderr" | cut -d: -f2 | tr '\n' ' ')" "0 0 "
expect_contains "escapes: name shown escaped" "$(cat "$WORK/stdout")" 'Group 0 - R\x1b[31med\x07!:'
expect_contains "escapes: dropped row shown escaped" "$(cat "$WORK/stderr")" '"t\x1b]0;title\x07t"'
expect_contains "escapes: C1 shown escaped" "$(cat "$WORK/stdout")" 'B\xc2\x9b2J'
"$PELLMARK" summary "$WORK/$(printf 'no\x1b[2Jfile')" >/dev/null 2>"$WORK/stderr"
expect_contains "escapes: file name in a message" "$(cat "$WORK/stderr")" 'no\x1b[2Jfile'

if [ "$PELLMARK_WITH_QT" != 1 ]; then
  finish
  exit
fi

# Memory running out while the SVG is written is said as anywhere else; no file is left.
if [ "${PELLMARK_SANITIZE:-0}" != 1 ]; then
  err=$(cd "$WORK" && bash -c "ulimit -v 300000; \"$PELLMARK\" render opl.tsv -o u.svg" 2>&1)
  expect_eq "out of memory while writing: exit" "$?" 2
  expect_contains "out of memory while writing: message" "$err" "not enough memory for this input"
  expect_eq "out of memory while writing: no file" "$(ls -A "$WORK" | grep -c '^u\.svg\|\.tmp$')" 0
fi

# Rendering needs Qt's libraries: a larger bound.
QT=$((2 * GB))
# input | extra arguments | expected exit | lines on standard error | part of the message
render_cases=(
  "binary||0|0|"
  "nul||0|0|"
  "utf16||0|0|"
  "wide||0|0|"
  "tabs||0|0|"
  "cr_only||0|0|"
  "nan_text||0|0|"
  "big||0|0|"
  "both_ends||0|0|"
  "tiny||0|0|"
  "too_wide||2|1|the data has more than 65536 columns with numbers"
  "plain|--set YStep=0.001|0|1|Tick step 0.001 not drawn: from 0 to 5 it would need more than 1000 ticks"
  "plain|--set LowY=-1e308 --set HighY=1e308|0|1|Tick step 1 not drawn: from -1E308 to 1E308"
  "plain|--set LowY=-1e308 --set HighY=1e308 --set YStep=5e307|0|0|"
  "plain|--set LowY=1e-320 --set HighY=1.5e-320|0|1|its ends are too close together"
  "plain|--set YStep=1e308|0|0|"
  "plain|--set LowY=abc|2|1|LowY"
  "plain|--set Width=-5 --set Height=99999999999|2|1|Width"
)
for c in "${render_cases[@]}"; do
  IFS='|' read -r name extra want nerr part <<<"$c"
  rm -f "$WORK/out.svg"
  # shellcheck disable=SC2086
  run "$QT" render "$WORK/$name" -o "$WORK/out.svg" $extra
  expect_eq "render $name $extra: exit" "$code" "$want"
  expect_eq "render $name $extra: lines on standard error" "$(lines "$err")" "$nerr"
  [ -n "$part" ] && expect_contains "render $name $extra: message" "$err" "$part"
  if [ "$want" = 0 ]; then
    svg=$(cat "$WORK/out.svg")
    expect_eq "render $name $extra: no negative size" \
      "$(grep -Ec '(width|height|r)="-' <<<"$svg")" 0
    # In attribute values: a name such as "NaN" is drawn as text under its column.
    expect_eq "render $name $extra: no inf or nan" "$(grep -Eci '="[^"]*(inf|nan)' <<<"$svg")" 0
  fi
done

# The chart of the issue's data: points drawn, labels short and in scientific notation (the
# tick labels alone: names off).
labels() { grep -o '<text[^>]*>[^<]*' "$WORK/out.svg" | sed 's/.*>//' | tr '\n' ' '; }
run "$QT" render "$WORK/both_ends" -o "$WORK/out.svg" --set ShowNames=false
expect_eq "both ends: labels" "$(labels)" "-1E308 0 1E308 "
expect_eq "both ends: all four points" "$(grep -o '<circle' "$WORK/out.svg" | wc -l)" 4
run "$QT" render "$WORK/big" -o "$WORK/out.svg" --set ShowNames=false
expect_eq "1e308: labels" "$(labels)" "5E307 1E308 1.5E308 "
run "$QT" render "$WORK/tiny" -o "$WORK/out.svg" --set ShowNames=false
expect_eq "1e-9: labels" "$(labels)" "0 8E-10 1.6E-9 2.4E-9 3.2E-9 4E-9 "
run "$QT" render "$WORK/plain" -o "$WORK/out.svg" --set LowY=-1e308 --set HighY=1e308 --set YStep=5e307
expect_eq "user range beyond double: points drawn" "$(grep -o '<circle' "$WORK/out.svg" | wc -l)" 4

finish
