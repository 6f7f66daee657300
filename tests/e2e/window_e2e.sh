#!/usr/bin/env bash
# The real window under a real X server: it opens with its title, "Paste data" (pressed through
# the accessibility bus, found by its name) takes a TAB-separated block from the CLIPBOARD
# selection and the chart on screen changes, the window follows the number of subgroup rows,
# "Copy image" puts three types that xclip reads back, "Save SVG" writes through the dialog
# what `pellmark render` writes (SVG, and PDF for a name ending in .pdf), and "Close" ends the
# program (after asking to save the session, since the work was not saved). A name without an
# extension is saved as the type chosen, and replacing a file asks about the file written.
# After the saving, the presets and the small buttons of the settings panel, a double
# click on a subgroup row's label and a click on the chart act as a user sees them, edits and
# the status line read back by name;
# Ctrl+Z and Ctrl+Y take the last preset back and forth.
# Needs PELLMARK (the executable); screenshots go to PELLMARK_E2E_DIR.
set -u
# Controls are found and pressed through the accessibility bus (see e2e_lib.sh).
. "$(dirname "$0")/e2e_lib.sh" "$@"
SHOTS=${PELLMARK_E2E_DIR:-$WORK}
mkdir -p "$SHOTS"

# Without any display the window says so in one line instead of aborting inside Qt.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PELLMARK" 2>&1)
expect_eq "no display: exit code" "$?" "2"
expect_eq "no display: one line" "$(printf '%s\n' "$out" | wc -l)" "1"
expect_contains "no display: xvfb-run" "$out" "xvfb-run pellmark"
expect_contains "no display: render" "$out" "pellmark render"

# Tall enough for the whole settings panel, so that the window's height follows its rows (on a
# shorter screen the panel scrolls instead; tests/e2e/small_screen_e2e.sh covers that).
if ! e2e_xvfb 1280x1250; then
  bad "Xvfb did not start"
  finish
  exit
fi

e2e_start_window "Pellmark, 0.1 beta"
expect_eq "window title" "$(xdotool getwindowname "$wid")" "Pellmark, 0.1 beta"

height_of() { xdotool getwindowgeometry --shell "$wid" | sed -n 's/^HEIGHT=//p'; }

# Waits until two screenshots in a row are equal, so the window has finished painting.
settle() {
  local shot=$1
  import -window root "$shot.a.png"
  for _ in $(seq 40); do
    sleep 0.25
    import -window root "$shot"
    compare -metric AE "$shot" "$shot.a.png" null: 2>/dev/null && break
    mv "$shot" "$shot.a.png"
  done
  rm -f "$shot.a.png"
}

settle "$SHOTS/before.png"
height_before=$(height_of)

# Three columns without a header: one subgroup row instead of the sample's two.
# Under a decimal-comma locale the spreadsheet copies decimal commas.
block='1.5\t2.5\t3\n2\t3.25\t4\n2.5\t4\t5.5\n3\t4.5\t7\n'
if [ "$(locale decimal_point 2>/dev/null)" = "," ]; then block=${block//./,}; fi
printf "$block" | xclip -selection clipboard 2>/dev/null
$DRIVER press "Paste data" || bad "no button named Paste data"
for _ in $(seq 40); do
  [ "$(height_of)" != "$height_before" ] && break
  sleep 0.25
done
settle "$SHOTS/after.png"

changed=$(compare -metric AE "$SHOTS/before.png" "$SHOTS/after.png" null: 2>&1)
if [ "${changed%%.*}" -gt 1000 ] 2>/dev/null; then ok; else bad "chart did not change: $changed pixels differ"; fi
expect_eq "window follows the rows" "$(( height_before - $(height_of) ))" "32"
expect_eq "title after paste" "$(xdotool getwindowname "$wid")" "Pellmark, 0.1 beta"

# "Copy image": three types on the clipboard, read back by a real client, each decoding to its
# size; the SVG is what `pellmark render` writes for the same data.
printf "$block" >"$WORK/pasted.tsv"
render_args=("$WORK/pasted.tsv")
[ "$(locale decimal_point 2>/dev/null)" = "," ] && render_args+=(--decimal-separator ,)
"$PELLMARK" render "${render_args[@]}" -o "$WORK/render.svg" 2>/dev/null
$DRIVER press "Copy image" || bad "no button named Copy image"
for _ in $(seq 20); do xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -q image/bmp && break; sleep 0.25; done
targets=$(xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep '^image/' | tr '\n' ' ')
expect_eq "clipboard types" "$targets" "image/png image/svg+xml image/bmp "
xclip -selection clipboard -t image/png -o >"$WORK/clip.png" 2>/dev/null
xclip -selection clipboard -t image/bmp -o >"$WORK/clip.bmp" 2>/dev/null
xclip -selection clipboard -t image/svg+xml -o >"$WORK/clip.svg" 2>/dev/null
width=$(sed -n 's/^<svg [^>]*width="\([0-9]*\)" height="\([0-9]*\)".*/\1/p' "$WORK/render.svg")
height=$(sed -n 's/^<svg [^>]*width="\([0-9]*\)" height="\([0-9]*\)".*/\2/p' "$WORK/render.svg")
expect_eq "clipboard PNG size" "$(identify -format '%wx%h' "$WORK/clip.png" 2>&1)" "${width}x${height}"
expect_eq "clipboard bitmap size" "$(identify -format '%wx%h' "$WORK/clip.bmp" 2>&1)" \
  "$((2 * width))x$((2 * height))"
if cmp -s "$WORK/clip.svg" "$WORK/render.svg"; then ok; else bad "clipboard SVG differs from pellmark render"; fi

# Presses BUTTON, types FILE into the save dialog and saves; waits for the file to appear.
save_through_dialog() {
  local button=$1 file=$2 press_pid
  timeout 30 $DRIVER press "$button" &
  press_pid=$!
  $DRIVER set-text "text|File name:" "$file" || bad "no file name field in the save dialog"
  $DRIVER press "push button|Save" || bad "no Save button in the save dialog"
  wait "$press_pid"
  for _ in $(seq 20); do [ -s "$file" ] && break; sleep 0.25; done
}

# "Save SVG" with a name typed into the dialog: the file is what `pellmark render` writes.
save_through_dialog "Save SVG" "$WORK/saved.svg"
if cmp -s "$WORK/saved.svg" "$WORK/render.svg"; then ok; else bad "saved SVG differs from pellmark render"; fi

# A name ending in .pdf, whatever the button: a PDF, again byte for byte what `pellmark render`
# writes.
"$PELLMARK" render "${render_args[@]}" -o "$WORK/render.pdf" 2>/dev/null
save_through_dialog "Save SVG" "$WORK/saved.pdf"
if cmp -s "$WORK/saved.pdf" "$WORK/render.pdf"; then ok; else bad "saved PDF differs from pellmark render"; fi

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
# Waits until a control of that name is shown; until it has left the tree; until the save
# dialog's window is up.
wait_for() { $DRIVER showing "$1"; }  # the driver waits up to 10 s
gone() {
  for _ in $(seq 40); do
    $DRIVER names 2>/dev/null | grep -qF "${1#*|~}" || return 0
    sleep 0.1
  done
  return 1
}
dialog_up() {
  for _ in $(seq 40); do
    [ -n "$(xdotool search --onlyvisible --name "^Save image$")" ] && return 0
    sleep 0.1
  done
  return 1
}

# A name typed without an extension is saved as the type the user sees: the button's, or the
# file type chosen in the dialog. The status line says what was saved.
save_through_dialog "Save PNG" "$WORK/figure3"
expect_eq "PNG for a bare name" "$(identify -format '%m' "$WORK/figure3.png" 2>&1)" "PNG"
expect_eq "no SVG behind Save PNG" "$(ls "$WORK" | grep -c '^figure3\.svg$')" "0"
expect_text "Status" "Saved figure3.png"
timeout 30 $DRIVER press "Save PNG" &
press_pid=$!
xdotool mousemove $($DRIVER open-list "combo box|~Portable Network Graphics" "PDF files (*.pdf)") click 1
$DRIVER set-text "text|File name:" "$WORK/figure4" || bad "no file name field in the save dialog"
$DRIVER press "push button|Save" || bad "no Save button in the save dialog"
wait "$press_pid"
for _ in $(seq 20); do [ -s "$WORK/figure4.pdf" ] && break; sleep 0.25; done
expect_eq "PDF for a bare name with PDF chosen" "$(head -c 5 "$WORK/figure4.pdf" 2>&1)" "%PDF-"

# A name of another type is written as SVG; replacing that file is asked about, by its name.
save_through_dialog "Save SVG" "$WORK/figure_v2.txt"
expect_eq "other type written as SVG" "$(head -c 4 "$WORK/figure_v2.svg" 2>&1)" "<svg"
printf 'mine' >"$WORK/figure_v2.svg"
# save_asking ANSWER: saves figure_v2.txt through the dialog, answers the question about
# figure_v2.svg; "Cancel" goes back to the dialog, which is then cancelled too.
save_asking() {
  local press_pid question="label|~figure_v2.svg already exists."
  timeout 30 $DRIVER press "Save SVG" &
  press_pid=$!
  dialog_up
  $DRIVER set-text "text|File name:" "$WORK/figure_v2.txt"
  $DRIVER press "push button|Save"
  if wait_for "$question"; then
    ok
    $DRIVER press "push button|$1"
    gone "$question"
    if [ "$1" = "Cancel" ]; then
      dialog_up || bad "the dialog did not come back"
      $DRIVER press "push button|Cancel"
    fi
  else
    bad "no question before replacing figure_v2.svg"
  fi
  wait "$press_pid"
  for _ in $(seq 40); do [ -z "$(xdotool search --name "^Save image$")" ] && break; sleep 0.1; done
}
save_asking Cancel
expect_eq "declined: file kept" "$(cat "$WORK/figure_v2.svg")" "mine"
save_asking Replace
expect_eq "replaced" "$(head -c 4 "$WORK/figure_v2.svg" 2>&1)" "<svg"

# The pasted block: largest value 7. The automatic range comes back with "✷".
auto_high=$($DRIVER text "Maximum of Y")
$DRIVER press "Wembrel preset" || bad "no button named Wembrel preset"
expect_text "Minimum of Y" "-80"
expect_text "Maximum of Y" "80"
expect_text "Tick step" "40"
$DRIVER press "ZIRU preset" || bad "no button named ZIRU preset"
expect_text "Minimum of Y" "0"
expect_text "Tick step" "20"
$DRIVER press "-@Decrease Y step" || bad "no - button for the step"
expect_text "Tick step" "10"
$DRIVER press "+@Increase Y step" || bad "no + button for the step"
expect_text "Tick step" "20"
width=$($DRIVER text "Width")
$DRIVER press "+@Increase width" || bad "no + button for the width"
for _ in $(seq 40); do [ "$($DRIVER text Width)" != "$width" ] && break; sleep 0.1; done
wider=$($DRIVER text "Width")
if [ "${wider:-0}" -gt "${width:-0}" ] 2>/dev/null; then ok; else bad "+ did not widen: $width -> $wider"; fi
$DRIVER press "-@Decrease width" || bad "no - button for the width"
$DRIVER press "✷@Change image size to default" || bad "no ✷ button for the size"
expect_text "Height" "800"
$DRIVER press "✷@Change Y range and step to default" || bad "no ✷ button for the range"
expect_text "Maximum of Y" "$auto_high"

# A double click on a row's label hides that subgroup and says so.
centre() { $DRIVER extents "$1" | awk '{ print $1 + int($3 / 2), $2 + int($4 / 2) }'; }
pos=$(centre "Subgroup 1:")
if [ -n "$pos" ]; then
  xdotool mousemove $pos click --repeat 2 --delay 60 1
  expect_text "Status" "Subgroup is hidden. Double click again to show it."
  xdotool mousemove $pos click --repeat 2 --delay 60 1
else
  bad "no label named Subgroup 1:"
fi
# A click on the chart reads the value there.
pos=$(centre "Chart")
if [ -n "$pos" ]; then
  xdotool mousemove $pos click 1
  status=""
  for _ in $(seq 40); do
    status=$($DRIVER text "Status")
    [ "${status#Value at this point = }" != "$status" ] && break
    sleep 0.1
  done
  expect_contains "chart click" "$status" "Value at this point = "
else
  bad "no chart named Chart"
fi

# Undo and redo from the keyboard: the last preset comes off and back on.
$DRIVER press "Wembrel preset" || bad "no button named Wembrel preset"
expect_text "Minimum of Y" "-80"
$DRIVER press "ZIRU preset" || bad "no button named ZIRU preset"
expect_text "Minimum of Y" "0"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+z
expect_text "Minimum of Y" "-80"
xdotool key --clearmodifiers ctrl+y
expect_text "Minimum of Y" "0"

# Work not saved: "Close" asks first. Cancel keeps the window; Save writes a session through
# the session dialog and then closes.
timeout 30 $DRIVER press "Close" &
press_pid=$!
wait_for "label|Save the session before closing?" || bad "closing with unsaved work asked nothing"
$DRIVER press "push button|Cancel"
wait "$press_pid"
sleep 0.5
if kill -0 "$app_pid" 2>/dev/null; then ok; else bad "Cancel ended the program"; fi
timeout 30 $DRIVER press "Close" &
press_pid=$!
wait_for "label|Save the session before closing?" && $DRIVER press "push button|Save"
for _ in $(seq 40); do xdotool search --name "^Save session$" >/dev/null && break; sleep 0.25; done
$DRIVER set-text "text|File name:" "$WORK/closing" || bad "no session dialog after Save"
$DRIVER press "push button|Save"
wait "$press_pid"
for _ in $(seq 40); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.25; done
expect_contains "session saved on closing" "$(head -c 200 "$WORK/closing.pellmark" 2>&1)" \
  "pellmark-session"
if kill -0 "$app_pid" 2>/dev/null; then
  bad "Close did not end the program"
else
  wait "$app_pid"
  expect_eq "exit code after Close" "$?" "0"
  app_pid=""
fi

finish
