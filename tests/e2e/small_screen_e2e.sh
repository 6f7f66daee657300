#!/usr/bin/env bash
# A 1366 x 768 laptop screen: `pellmark FILE` opens six subgroup rows, the window fits the
# screen, the status line is in sight without scrolling, and the settings panel scrolls
# (through the accessibility tree) until its last row is on screen. In a narrow window a long
# message is cut on screen and read whole by name. Screenshots go to PELLMARK_E2E_DIR.
set -u
. "$(dirname "$0")/e2e_lib.sh" "$@"
SHOTS=${PELLMARK_E2E_DIR:-$WORK}
mkdir -p "$SHOTS"

if ! e2e_xvfb 1366x768; then
  bad "Xvfb did not start"
  finish
  exit
fi
awk 'BEGIN { OFS = "\t"; print "A", "B", "C", "D", "E", "F", "A", "B", "C", "D", "E", "F"
  for (r = 1; r <= 5; r++) { line = ""; for (c = 1; c <= 12; c++) line = line (c > 1 ? "\t" : "") (r * c % 17) ".5"; print line }
  print "Plate 3 was read twice: the reader jammed, see the lab book", "n/a" }' \
  >"$WORK/six.tsv"
e2e_start_window "Pellmark, 0.1 beta - six.tsv" "$WORK/six.tsv"
$DRIVER wait || bad "the window is not in the accessibility tree"
read -r x y w h <<<"$($DRIVER extents "~Pellmark, 0.1 beta")"
expect_eq "window found" "$((${w:-0} > 0))" 1
expect_eq "window within the screen's height" "$((y + h <= 768))" 1
expect_eq "window within the screen's width" "$((x >= 0 && x + w <= 1366))" 1

read -r _ _ _ sixth_h <<<"$($DRIVER extents "label|Subgroup 6:")"
expect_eq "six subgroup rows" "$(( ${sixth_h:-0} > 0 ))" 1
read -r _ row_y _ row_h <<<"$($DRIVER extents "label|Symbol gap:")"
expect_eq "last row below the screen before scrolling" "$((row_y + row_h > 768))" 1
# The status line: on screen before any scrolling, with the notice about the text row.
message='1 row with text among the numbers was left out (row 7, "Plate 3 was read twice: the reader jamme...")'
expect_eq "status message" "$($DRIVER text Status)" "$message"
read -r status_x status_y status_w status_h <<<"$($DRIVER extents Status)"
expect_eq "status line on screen" "$((status_y >= 0 && status_y + status_h <= 768))" 1
read -r _ panel_y _ panel_h <<<"$($DRIVER extents "Settings panel")"
expect_eq "status line under the panel" "$((status_y >= panel_y + panel_h))" 1
import -window root "$SHOTS/status.png"
$DRIVER scroll-end "Settings panel" || bad "the settings panel does not scroll"
for _ in $(seq 20); do
  read -r _ row_y _ row_h <<<"$($DRIVER extents "label|Symbol gap:")"
  [ "$((row_y + row_h <= 768))" = 1 ] && break
  sleep 0.1
done
expect_eq "last row on screen after scrolling" "$((row_y >= 0 && row_y + row_h <= 768))" 1
import -window root "$SHOTS/scrolled.png"

# Narrowed, the window keeps its width; the message is cut on screen and whole by name.
xdotool windowsize "$wid" 480 700
sleep 0.5
read -r _ _ narrow_w _ <<<"$($DRIVER extents "~Pellmark, 0.1 beta")"
expect_eq "a long message does not widen the window" "$narrow_w" 480
expect_eq "status message whole" "$($DRIVER text Status)" "$message"
import -window root "$SHOTS/status_narrow.png"
finish
