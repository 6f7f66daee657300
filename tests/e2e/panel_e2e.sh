#!/usr/bin/env bash
# The settings panel on a 1366 x 768 laptop screen, as a user with mouse, keyboard or screen
# reader meets it: the right-click colour list opens for the box just right-clicked and
# recolours only on a left click; a row's label hides its subgroup by Space or by its accessible
# action; the size bars speak points; undo brings back the status line and the title; a session
# is saved by "Save session…" and opened again; closing with unsaved work asks first.
# Screenshots go to PELLMARK_E2E_DIR.
set -u
. "$(dirname "$0")/e2e_lib.sh" "$@"
SHOTS=${PELLMARK_E2E_DIR:-$WORK}
mkdir -p "$SHOTS"

if ! e2e_xvfb 1366x768; then
  bad "Xvfb did not start"
  finish
  exit
fi
e2e_start_window "Pellmark, 0.1 beta"
$DRIVER wait || bad "the window is not in the accessibility tree"

centre() { $DRIVER extents "$1" | awk '{ print $1 + int($3 / 2), $2 + int($4 / 2) }'; }
top_of() { $DRIVER extents "$1" | awk '{ print $2 }'; }
# The colour on screen at the centre of a control, as #RRGGBB.
colour_at() {
  local x y
  read -r x y <<<"$(centre "$1")"
  import -window root -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p'
}
# Waits until the control's text reads as expected, then checks it.
expect_text() {
  local name=$1 want=$2 got=""
  for _ in $(seq 40); do
    got=$($DRIVER text "$name" 2>/dev/null)
    [ "$got" = "$want" ] && break
    sleep 0.1
  done
  expect_eq "$name" "$got" "$want"
}
# Waits until a control of that name is shown (the shared list is named by its item).
wait_for() { $DRIVER showing "$1"; }  # the driver waits up to 10 s
right_click() { xdotool mousemove $(centre "$1") click 3; }

# ---- The right-click colour list ----
axis=$(colour_at "Axis line colour")
row1=$(colour_at "Subgroup 1 colour")
expect_eq "axis box black" "$axis" "#000000"
expect_eq "row box red-brown" "$row1" "#A53E34"
right_click "Axis line colour"
wait_for "combo box|black" || bad "no colour list for the axis box"
expect_eq "list beside the axis box" "$(top_of "combo box|black")" "$(top_of "Axis line colour")"
import -window root "$SHOTS/colour_list.png"
# Another box right-clicked while the list is open: the list goes to it, nothing is recoloured.
right_click "Subgroup 1 colour"
wait_for "combo box|brown" || bad "the list did not open for the row's box"
expect_eq "list beside the row's box" "$(top_of "combo box|brown")" "$(top_of "Subgroup 1 colour")"
# The axis box lies under the open list now: a right click there goes to the box, not the list.
right_click "Axis line colour"
wait_for "combo box|black" || bad "the list did not open again for the axis box"
expect_eq "list back beside the axis box" "$(top_of "combo box|black")" \
  "$(top_of "Axis line colour")"
xdotool key Escape
sleep 0.5
expect_eq "axis box keeps its colour" "$(colour_at "Axis line colour")" "$axis"
expect_eq "row box keeps its colour" "$(colour_at "Subgroup 1 colour")" "$row1"
# A left click on an item picks it.
right_click "Axis line colour"
wait_for "combo box|black" || bad "no colour list for the axis box"
sleep 0.6  # Qt takes no pick within a double-click time of opening a list
xdotool mousemove $(centre "list item|blue") click 1
for _ in $(seq 20); do [ "$(colour_at "Axis line colour")" = "#0000FF" ] && break; sleep 0.1; done
expect_eq "axis box picked blue" "$(colour_at "Axis line colour")" "#0000FF"
expect_eq "row box untouched" "$(colour_at "Subgroup 1 colour")" "$row1"

# ---- Sizes in points, a row hidden from the keyboard, undo with its status line ----
expect_eq "row size spoken in points" "$($DRIVER value "Subgroup 1 size")" "9"
expect_eq "gap spoken in percent" "$($DRIVER value "Group gap")" "35"
$DRIVER set-value "Subgroup 1 size" 12
expect_text "Status" "Symbols line thickness of subgroup 1 = 12 pt"
expect_eq "row size set in points" "$($DRIVER value "Subgroup 2 size")" "12"

xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
$DRIVER focus "label|Subgroup 2:" || bad "the row's label takes no focus"
xdotool key --clearmodifiers space
expect_text "Status" "Subgroup is hidden. Double click again to show it."
import -window root "$SHOTS/hidden_by_keyboard.png"
xdotool key --clearmodifiers ctrl+z
expect_text "Status" "Symbols line thickness of subgroup 1 = 12 pt"
$DRIVER press "label|Subgroup 2:" || bad "no action on the row's label"
expect_text "Status" "Subgroup is hidden. Double click again to show it."

# ---- A session saved by its own button, opened again, the opening undone ----
session="$WORK/panel.pellmark"
timeout 30 $DRIVER press "Save session…" &
press_pid=$!
for _ in $(seq 40); do xdotool search --name "^Save session$" >/dev/null && break; sleep 0.25; done
expect_eq "session dialog title" "$(xdotool search --name "^Save session$" >/dev/null && echo yes)" yes
$DRIVER set-text "text|File name:" "$WORK/panel" || bad "no file name field in the session dialog"
$DRIVER press "push button|Save" || bad "no Save button in the session dialog"
wait "$press_pid"
expect_text "Status" "Saved panel.pellmark"
expect_contains "session file" "$(head -c 200 "$session" 2>/dev/null)" "pellmark-session"

$DRIVER press "ZIRU preset"
expect_text "Minimum of Y" "0"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+shift+o
$DRIVER set-text "text|File name:" "$session" || bad "no file name field in the open dialog"
$DRIVER press "push button|Open" || bad "no Open button in the open dialog"
for _ in $(seq 40); do [ "$(xdotool getwindowname "$wid")" != "Pellmark, 0.1 beta" ] && break; sleep 0.1; done
expect_eq "title names the session" "$(xdotool getwindowname "$wid")" \
  "Pellmark, 0.1 beta - panel.pellmark"
expect_text "Minimum of Y" "-80"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+z
expect_text "Minimum of Y" "0"
expect_eq "title after undoing the opening" "$(xdotool getwindowname "$wid")" "Pellmark, 0.1 beta"

# ---- Closing with unsaved work asks; Discard closes ----
timeout 30 $DRIVER press "Close" &
press_pid=$!
wait_for "label|Save the session before closing?" || bad "closing asked nothing"
import -window root "$SHOTS/close_question.png"
$DRIVER press "push button|Discard" || bad "no Discard button"
wait "$press_pid"
for _ in $(seq 40); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$app_pid" 2>/dev/null; then
  bad "Discard did not end the program"
else
  wait "$app_pid"
  expect_eq "exit code after Discard" "$?" "0"
  app_pid=""
fi
finish
