# pellmark render: error cases leave no file and say what is wrong; every format is written.
source "$(dirname "$0")/lib.sh"

DATA="$PELLMARK_TEST_DATA_DIR/render_small.tsv"
COMMA="$PELLMARK_TEST_DATA_DIR/render_small_comma.tsv"

# run ARGS...: sets code, out (stdout) and err (stderr) of one run.
run() {
  "$PELLMARK" render "$@" >"$WORK/stdout" 2>"$WORK/stderr"
  code=$?
  out=$(cat "$WORK/stdout")
  err=$(cat "$WORK/stderr")
}

run --help
expect_eq "help exit" "$code" 0
expect_contains "help names the settings" "$out" "SubgroupN.Hidden"

if [ "$PELLMARK_WITH_QT" != 1 ]; then
  run "$DATA" -o "$WORK/out.svg"
  expect_eq "no Qt: exit" "$code" 2
  expect_contains "no Qt: message" "$err" "needs the Qt build"
  expect_eq "no Qt: no file" "$(ls -A "$WORK" | grep -c out.svg)" 0
  finish
  exit
fi

# Fixtures the error cases point at.
mkdir -p "$WORK/out" "$WORK/out/taken.svg" "$WORK/indir"
echo "a file" >"$WORK/plain"
printf 'old chart' >"$WORK/out/keep.svg"
# A write-protected chart, and data saved under a chart's name with a link to it.
printf 'protected' >"$WORK/locked.svg"
chmod 444 "$WORK/locked.svg"
cp "$DATA" "$WORK/data.svg"
ln -s data.svg "$WORK/data-link.svg"

# expected exit code | message part | arguments (split at blanks; @ stands for $WORK)
cases=(
  "2|cannot read|@/none.tsv -o @/out/a.svg"
  "2|it is a folder|@/indir -o @/out/a.svg"
  "2|no output file|$DATA"
  "2|no input file|-o @/out/a.svg"
  "2|more than one input|$DATA $DATA -o @/out/a.svg"
  "2|unknown option \"--bogus\"|$DATA -o @/out/a.svg --bogus"
  "2|-o needs a value|$DATA -o"
  "2|--quiet takes no value|$DATA -o @/out/a.svg --quiet=yes"
  "2|unknown option \"-x\"|$DATA -o @/out/a.svg -x"
  "2|valid names: Width Height|$DATA -o @/out/a.svg --set Bogus=1"
  "2|NAME=VALUE|$DATA -o @/out/a.svg --set Width"
  "2|expected a whole number|$DATA -o @/out/a.svg --set Width=abc"
  "2|out of range 0 to 0.8|$DATA -o @/out/a.svg --set GroupGap=2"
  "2|true or false|$DATA -o @/out/a.svg --set DrawGrid=1"
  "2|#RRGGBB|$DATA -o @/out/a.svg --set AxisColor=black"
  "2|unknown preset|$DATA -o @/out/a.svg --preset other"
  "2|unknown button \"width\": expected wembrel ziru autosize|$DATA -o @/out/a.svg --press width"
  "2|--press needs a value|$DATA -o @/out/a.svg --press"
  "2|true or false|$DATA -o @/out/a.svg --set BackgroundColor=#FFFFFF"
  "2|decimal separator|$DATA -o @/out/a.svg --decimal-separator ;"
  "2|No such file or directory|$DATA -o @/missing/a.svg"
  "2|not a folder|$DATA -o @/plain/a.svg"
  "2|Is a directory|$DATA -o @/out/taken.svg"
  "2|out of range|$DATA -o @/out/keep.svg --set FontSize=40"
  "2|out of range|$DATA -o @/out/keep.png --set Subgroup1.Size=1"
  "2|Is a directory|$DATA -o @/out/"
  "2|Permission denied|$DATA -o @/locked.svg"
  "2|it is the input file|@/data.svg -o @/data-link.svg"
  "2|expected a whole number from 72 to 2400|$DATA -o @/out/keep.png --dpi abc"
  "2|expected a whole number from 72 to 2400|$DATA -o @/out/keep.png --dpi 71"
  "2|expected a whole number from 72 to 2400|$DATA -o @/out/keep.png --dpi=2401"
  "2|expected a whole number from 72 to 2400|$DATA -o @/out/keep.png --dpi 300.5"
  "2|--dpi needs a value|$DATA -o @/out/keep.png --dpi"
  "2|--dpi applies to PNG, TIFF and JPEG files only|$DATA -o @/out/keep.svg --dpi 300"
  "2|--dpi applies to PNG, TIFF and JPEG files only|$DATA -o @/out/a.pdf --dpi 300"
  "2|more than the 150 million possible|$DATA -o @/out/a.tif --dpi 2400 --set Width=3000 --set Height=2000"
  "2|unknown format \"gif\": expected svg, png, tif, jpg, pdf or pellmark|$DATA -o @/out/a.svg --format gif"
  "2|--format png does not match the output|$DATA -o @/out/a.svg --format png"
  "2|--format pdf does not match the output|$DATA -o @/out/a --format pdf"
)
for case in "${cases[@]}"; do
  IFS='|' read -r want message args <<<"$case"
  # shellcheck disable=SC2086
  run ${args//@/$WORK}
  expect_eq "[$args] exit" "$code" "$want"
  expect_contains "[$args] message" "$err" "$message"
  expect_eq "[$args] one line" "$(wc -l <"$WORK/stderr")" 1
  expect_eq "[$args] no file" "$(ls -A "$WORK/out" | tr '\n' ' ')" "keep.svg taken.svg "
  expect_eq "[$args] old file kept" "$(cat "$WORK/out/keep.svg")" "old chart"
  expect_eq "[$args] nothing printed" "$out" ""
done
expect_eq "protected file kept" "$(cat "$WORK/locked.svg")" "protected"
cmp -s "$DATA" "$WORK/data.svg"
expect_eq "input kept" "$?" 0

# magic FILE: the file's first bytes in hex.
magic() { od -An -tx1 -N4 "$1" | tr -d ' \n'; }
# png_size FILE: "width x height" from the PNG header.
png_size() {
  local b
  read -r -a b <<<"$(od -An -tu1 -j16 -N8 "$1")"
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

SIZE=(--set Width=400 --set Height=300)
# output name | file that must appear | its first bytes
formats=(
  "a.svg|a.svg|3c737667"
  "b.png|b.png|89504e47"
  "c.PNG|c.PNG|89504e47"
  "d.tif|d.tif|49492a00"
  "e.tiff|e.tiff|49492a00"
  "f.jpg|f.jpg|ffd8ffe0"
  "g.JPEG|g.JPEG|ffd8ffe0"
  "h.txt|h.svg|3c737667"
  "noext|noext.svg|3c737667"
  "i.pdf|i.pdf|25504446"
  "j.PDF|j.PDF|25504446"
)
mkdir -p "$WORK/ok"
for f in "${formats[@]}"; do
  IFS='|' read -r name file bytes <<<"$f"
  run "$DATA" -o "$WORK/ok/$name" "${SIZE[@]}"
  expect_eq "$name exit" "$code" 0
  expect_eq "$name silent" "$out$err" ""
  expect_eq "$name format" "$(magic "$WORK/ok/$file" 2>/dev/null)" "$bytes"
done
expect_eq "PNG at twice the size" "$(png_size "$WORK/ok/b.png")" "800x600"

# Raster files for journals: --dpi N gives Width x Height x N/96 pixels (halves to even) and
# says N dpi in the file; without it, twice the chart size says 192 dpi. PNG keeps dots per
# metre (pHYs), TIFF and JPEG dots per inch; TIFF is compressed without loss.
# png_density FILE: the pHYs chunk's "x y unit".
png_density() {
  local at
  at=$(grep -obUaP 'pHYs' "$1" | head -1 | cut -d: -f1)
  local b
  read -r -a b <<<"$(od -An -tu1 -j$((at + 4)) -N9 "$1")"
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3])) $(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7])) ${b[8]}"
}
# jfif_density FILE: the JFIF header's "unit x y".
jfif_density() {
  local b
  read -r -a b <<<"$(od -An -tu1 -j13 -N5 "$1")"
  echo "${b[0]} $(((b[1] << 8) | b[2])) $(((b[3] << 8) | b[4]))"
}
expect_eq "default PNG says 192 dpi" "$(png_density "$WORK/ok/b.png")" "7559 7559 1"
expect_eq "default JPEG says 192 dpi" "$(jfif_density "$WORK/ok/f.jpg")" "1 192 192"
mkdir -p "$WORK/dpi"
for f in png tif jpg; do
  run "$DATA" -o "$WORK/dpi/a.$f" "${SIZE[@]}" --dpi 300
  expect_eq "--dpi 300 $f exit" "$code" 0
  expect_eq "--dpi 300 $f silent" "$out$err" ""
done
# 400 x 300 at 300/96: 1250 x 937.5, which rounds to the even 938.
expect_eq "--dpi 300 PNG size" "$(png_size "$WORK/dpi/a.png")" "1250x938"
expect_eq "--dpi 300 PNG density" "$(png_density "$WORK/dpi/a.png")" "11811 11811 1"
expect_eq "--dpi 300 JPEG density" "$(jfif_density "$WORK/dpi/a.jpg")" "1 300 300"
run "$DATA" -o "$WORK/dpi/b.png" "${SIZE[@]}" --dpi 192
cmp -s "$WORK/dpi/b.png" "$WORK/ok/b.png"
expect_eq "--dpi 192 is the default file" "$?" 0
# Every reader a journal's production uses: libtiff, ImageMagick, Pillow.
if command -v tiffinfo >/dev/null; then
  info=$(tiffinfo "$WORK/dpi/a.tif" 2>&1)
  expect_contains "tiffinfo: size" "$info" "Image Width: 1250 Image Length: 938"
  expect_contains "tiffinfo: resolution" "$info" "Resolution: 300, 300 pixels/inch"
  expect_contains "tiffinfo: compression" "$info" "Compression Scheme: LZW"
else
  bad "tiffinfo is missing (libtiff-tools, scripts/install-deps.sh)"
fi
expect_eq "ImageMagick reads the TIFF" \
  "$(identify -format '%w %h %x %y %U' "$WORK/dpi/a.tif" 2>&1)" "1250 938 300 300 PixelsPerInch"
expect_eq "ImageMagick reads the JPEG" \
  "$(identify -format '%w %h %x %y %U' "$WORK/dpi/a.jpg" 2>&1)" "1250 938 300 300 PixelsPerInch"
if /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
  expect_eq "Pillow reads the TIFF" "$(/usr/bin/python3 -c '
import sys
from PIL import Image
im = Image.open(sys.argv[1])
im.load()
print(im.size, [round(v) for v in im.info["dpi"]], im.info["compression"], im.mode)
' "$WORK/dpi/a.tif" 2>&1)" "(1250, 938) [300, 300] tiff_lzw RGBA"
else
  bad "Pillow is missing (python3-pil, scripts/install-deps.sh)"
fi
expect_eq "only the named files" "$(ls -A "$WORK/ok" | wc -l)" 11
expect_eq "SVG size" "$(head -c 65 "$WORK/ok/a.svg")" \
  '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">'
expect_eq "SVG ends without line end" "$(tail -c 6 "$WORK/ok/a.svg")" "</svg>"

# The default chart's PDF has its labels as text in embedded fonts (Helvetica is Nimbus Sans
# here, whose outlines are CFF).
run "$DATA" -o "$WORK/ok/labels.pdf" "${SIZE[@]}"
fonts=$(pdffonts "$WORK/ok/labels.pdf" 2>&1 | tail -n +3)
expect_contains "PDF font embedded" "$fonts" "yes yes yes"
expect_eq "PDF every font embedded" "$(grep -vc 'yes yes yes' <<<"$fonts")" 0
# The names under the columns, on by default for data with a name row, are text as well.
expect_eq "PDF labels as text" "$(pdftotext "$WORK/ok/labels.pdf" - 2>&1 | tr -s "\n\f" " ")" \
  "8 6 4 2 0 Ctrl Drug Ctrl Drug "

# A font whose licence forbids embedding: its labels are outlines, the user is told once,
# the chart is written (exit 0). The only font fontconfig knows here is DejaVu Sans with the
# restricted-licence bit set.
mkdir -p "$WORK/fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$WORK/fonts/Restricted.ttf"
/usr/bin/python3 - "$WORK/fonts/Restricted.ttf" <<'EOF_PY'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
for i in range(struct.unpack('>H', data[4:6])[0]):
    tag, _, offset, _ = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
    if tag == b'OS/2':
        data[offset + 8:offset + 10] = struct.pack('>H', 2)  # fsType: restricted licence
open(sys.argv[1], 'wb').write(data)
EOF_PY
cat >"$WORK/fonts.conf" <<EOF_CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$WORK/fonts</dir><cachedir>$WORK/fontcache</cachedir></fontconfig>
EOF_CONF
FONTCONFIG_FILE="$WORK/fonts.conf" run "$DATA" -o "$WORK/ok/outlines.pdf" "${SIZE[@]}"
expect_eq "restricted font: exit" "$code" 0
expect_eq "restricted font: told once" "$err" \
  'pellmark render: The font "Helvetica" is not installed; labels use "DejaVu Sans"
pellmark render: The font "DejaVu Sans" cannot be embedded; its labels are drawn as outlines'
expect_eq "restricted font: no font in the file" \
  "$(pdffonts "$WORK/ok/outlines.pdf" 2>&1 | tail -n +3 | wc -l)" 0
FONTCONFIG_FILE="$WORK/fonts.conf" run "$DATA" -o "$WORK/ok/outlines.png" "${SIZE[@]}"
expect_eq "restricted font: PNG says only what is missing" "$code$err" \
  '0pellmark render: The font "Helvetica" is not installed; labels use "DejaVu Sans"'
# A Type 1 font beside no OpenType copy of itself: outlines, and the user is told. (Without
# the system's configuration fontconfig knows no alias, so Helvetica is missing, too.)
mkdir -p "$WORK/type1"
cp /usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1 \
  /usr/share/fonts/type1/urw-base35/NimbusSans-Regular.afm "$WORK/type1/" 2>/dev/null
sed "s|$WORK/fonts|$WORK/type1|" "$WORK/fonts.conf" >"$WORK/type1.conf"
FONTCONFIG_FILE="$WORK/type1.conf" run "$DATA" -o "$WORK/ok/type1.pdf" "${SIZE[@]}"
expect_eq "Type 1 only: exit" "$code" 0
expect_eq "Type 1 only: told" "$err" \
  'pellmark render: The font "Helvetica" is not installed; labels use "Nimbus Sans"
pellmark render: The font "Nimbus Sans" cannot be embedded; its labels are drawn as outlines'
rm -f "$WORK/ok/type1.pdf"

# A session's font is one of the panel's: any other name is refused with the reason, and no
# file is written. (A font of the list that this machine lacks is said above.)
run "$DATA" -o "$WORK/state.pellmark" "${SIZE[@]}"
sed 's/"FontName": "Helvetica"/"FontName": "Frobnitz Grotesk"/' "$WORK/state.pellmark" \
  >"$WORK/unknown-font.pellmark"
run "$WORK/unknown-font.pellmark" -o "$WORK/ok/unknown-font.pdf"
expect_eq "unknown font: exit" "$code" 2
expect_eq "unknown font: told" "$err" \
  "pellmark render: cannot open $WORK/unknown-font.pellmark: invalid value \"Frobnitz Grotesk\" for FontName: expected None, Helvetica, Arial, Calibri, Cambria or Times New Roman"
expect_eq "unknown font: no file" "$(test -e "$WORK/ok/unknown-font.pdf" && echo yes)" ""
rm -f "$WORK/ok/labels.pdf" "$WORK/ok/outlines.pdf" "$WORK/ok/outlines.png" \
  "$WORK/ok/unknown-font.pdf" "$WORK/state.pellmark" "$WORK/unknown-font.pellmark"

# A link is written through and stays a link.
ln -s ok/a.svg "$WORK/link.svg"
run "$DATA" -o "$WORK/link.svg" --set Width=500
expect_eq "link exit" "$code" 0
expect_eq "link kept" "$(readlink "$WORK/link.svg")" "ok/a.svg"
expect_contains "link target written" "$(head -c 80 "$WORK/ok/a.svg")" 'width="500"'
run "$DATA" -o "$WORK/ok/a.svg" "${SIZE[@]}"

# Standard input, the summary, and a replaced file.
"$PELLMARK" render - -o "$WORK/ok/a.svg" "${SIZE[@]}" <"$DATA" >"$WORK/stdout" 2>&1
expect_eq "stdin exit" "$?" 0
cmp -s "$WORK/ok/a.svg" "$WORK/ok/h.svg"
expect_eq "stdin gives the same chart" "$?" 0
run "$DATA" -o "$WORK/ok/s.svg" --summary
expect_eq "summary exit" "$code" 0
expect_contains "summary printed" "$out" "Group 0 - Ctrl:"

# A comma as decimal separator reads the same numbers.
run "$COMMA" -o "$WORK/ok/comma.svg" --decimal-separator , "${SIZE[@]}"
expect_eq "comma exit" "$code" 0
cmp -s "$WORK/ok/comma.svg" "$WORK/ok/a.svg"
expect_eq "comma input gives the same chart" "$?" 0

# Presets and settings reach the file.
run "$DATA" -o "$WORK/ok/p.svg" --preset ziru --set DrawGrid=true --set BackgroundColor=true
expect_eq "preset exit" "$code" 0
svg=$(cat "$WORK/ok/p.svg")
expect_contains "preset: filled symbols" "$svg" ".symbol-1 {stroke: #A53E34; stroke-width: 2; fill: #A53E34;}"
expect_contains "set: grid" "$svg" ".grid-line {"
expect_contains "set: background" "$svg" '<rect width="100%" height="100%" fill="#FFFFFF"/>'

# The panel's buttons and rules: the width "+" from 800 is 850, then 900; a bar value is held
# on the bar's step; the tick width follows the axis width down.
run "$DATA" -o "$WORK/ok/w.svg" --set Width=800 --press width+ --press width+ --set Height=300
expect_eq "press exit" "$code" 0
expect_eq "press: width" "$(head -c 65 "$WORK/ok/w.svg")" \
  '<svg xmlns="http://www.w3.org/2000/svg" width="900" height="300">'
run "$DATA" -o "$WORK/ok/r.svg" --set AxisLineWidth=1 --set FontSize=6.5 "${SIZE[@]}"
svg=$(cat "$WORK/ok/r.svg")
expect_contains "axis width" "$svg" ".axis-line {stroke: #000000; stroke-width: 1;"
expect_contains "tick width follows" "$svg" ".tick-line {stroke: #000000; stroke-width: 1;"
expect_contains "font size on the bar's step" "$svg" "font-size: 12"

# A byte-order mark is dropped; an endless input under a memory limit is an error, no chart.
printf '\xEF\xBB\xBF' | cat - "$DATA" > "$WORK/bom.tsv"
run "$WORK/bom.tsv" -o "$WORK/ok/bom.svg" "${SIZE[@]}"
cmp -s "$WORK/ok/bom.svg" "$WORK/ok/a.svg"
expect_eq "byte-order mark gives the same chart" "$?" 0
if [ "${PELLMARK_SANITIZE:-0}" != 1 ]; then
  err=$(bash -c "ulimit -v 700000; \"$PELLMARK\" render /dev/zero -o \"$WORK/ok/z.svg\"" 2>&1)
  expect_eq "out of memory exit code" "$?" 2
  expect_eq "out of memory message" "$err" \
    "pellmark render: cannot read /dev/zero: not enough memory for the whole input"
  expect_eq "out of memory: no file" "$(ls "$WORK/ok" | grep -c z.svg)" 0
fi
"$PELLMARK" render "$DATA" -o "$WORK/ok/full.svg" --summary >/dev/full 2>"$WORK/stderr"
expect_eq "summary to a full disk" "$?" 2
expect_contains "summary to a full disk: message" "$(cat "$WORK/stderr")" "No space left on device"
expect_eq "summary to a full disk: no file" "$(ls "$WORK/ok" | grep -c full.svg)" 0

# Sessions: a state reached by a script is saved and rendered again identically; --set still
# applies after it; a broken session is refused in one line.
run "$DATA" -o "$WORK/ok/state.pellmark" --preset ziru --set DrawGrid=true --press width+
expect_eq "session written" "$code" 0
run "$WORK/ok/state.pellmark" -o "$WORK/ok/from-session.svg"
run "$DATA" -o "$WORK/ok/direct.svg" --preset ziru --set DrawGrid=true --press width+
cmp -s "$WORK/ok/from-session.svg" "$WORK/ok/direct.svg"
expect_eq "session renders the same chart" "$?" 0
run "$WORK/ok/state.pellmark" -o "$WORK/ok/more.svg" --set DrawGrid=false
expect_eq "set after session" "$(grep -c 'grid-line' "$WORK/ok/more.svg")" 0
expect_eq "summary of a session" "$("$PELLMARK" summary "$WORK/ok/state.pellmark")" "$("$PELLMARK" summary "$DATA")"
# Every name of a session's panel is a --set name, and its value a --set value: the data with
# the session's controls set one by one draw the session's chart.
mapfile -t sets < <(python3 -c '
import json, sys
for k, v in json.load(open(sys.argv[1], encoding="utf-8"))["panel"].items():
    print("--set"); print("%s=%s" % (k, str(v).lower() if isinstance(v, bool) else v))
' "$WORK/ok/state.pellmark")
run "$DATA" -o "$WORK/ok/by-names.svg" "${sets[@]}"
expect_eq "session names as --set: exit" "$code" 0
cmp -s "$WORK/ok/by-names.svg" "$WORK/ok/from-session.svg"
expect_eq "session names as --set: the session's chart" "$?" 0
printf '{"format": "pellmark-session", "version": 9}' >"$WORK/new.pellmark"
run "$WORK/new.pellmark" -o "$WORK/ok/x.svg"
expect_eq "newer session exit" "$code" 2
expect_contains "newer session message" "$err" "newer Pellmark"
expect_eq "newer session: no file" "$(ls "$WORK/ok/x.svg" 2>/dev/null)" ""

# Devices, pipes and the command's own output are written into as they are (no ".svg" added,
# no temporary beside them), in the format of --format; a file's extension still decides.
run "$DATA" -o /dev/null "${SIZE[@]}"
expect_eq "/dev/null: exit" "$code" 0
expect_eq "/dev/null: silent" "$out$err" ""
expect_eq "/dev/null: no /dev/null.svg" "$(ls /dev/null.svg 2>/dev/null)" ""
"$PELLMARK" render "$DATA" -o /dev/stdout "${SIZE[@]}" >"$WORK/ok/stdout.svg"
expect_eq "/dev/stdout to a file: exit" "$?" 0
cmp -s "$WORK/ok/stdout.svg" "$WORK/ok/a.svg"
expect_eq "/dev/stdout: the chart of the file" "$?" 0
# format | first bytes
streams=("png|89504e47" "tif|49492a00" "jpeg|ffd8ffe0" "pdf|25504446" "PELLMARK|7b0a2020" "svg|3c737667")
for f in "${streams[@]}"; do
  IFS='|' read -r format bytes <<<"$f"
  first=$("$PELLMARK" render "$DATA" -o /dev/stdout --format "$format" "${SIZE[@]}" | od -An -tx1 -N4 | tr -d ' \n')
  expect_eq "--format $format through a pipe" "$first" "$bytes"
done
run "$DATA" -o "$WORK/ok/fmt.png" --format png "${SIZE[@]}"
expect_eq "--format agreeing with the extension" "$code $(magic "$WORK/ok/fmt.png")" "0 89504e47"
run "$DATA" -o /dev/full
expect_eq "/dev/full: exit" "$code" 2
expect_contains "/dev/full: message" "$err" 'cannot write "/dev/full": No space left on device'

# Standard input is the input file too: a chart is never written over its own data.
cp "$DATA" "$WORK/piped.svg"
"$PELLMARK" render - -o "$WORK/piped.svg" <"$WORK/piped.svg" >"$WORK/stdout" 2>"$WORK/stderr"
expect_eq "stdin is the output: exit" "$?" 2
expect_contains "stdin is the output: message" "$(cat "$WORK/stderr")" "it is the input file"
cmp -s "$DATA" "$WORK/piped.svg"
expect_eq "stdin is the output: data kept" "$?" 0

# The headless command needs no display, whatever platform the environment names.
for platform in xcb wayland bogus; do
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=$platform "$PELLMARK" render "$DATA" \
    -o "$WORK/ok/qpa.svg" "${SIZE[@]}" >"$WORK/stdout" 2>"$WORK/stderr"
  expect_eq "QT_QPA_PLATFORM=$platform: exit" "$?" 0
  expect_eq "QT_QPA_PLATFORM=$platform: silent" "$(cat "$WORK/stdout" "$WORK/stderr")" ""
  cmp -s "$WORK/ok/qpa.svg" "$WORK/ok/a.svg"
  expect_eq "QT_QPA_PLATFORM=$platform: the same chart" "$?" 0
done

# File names are bytes: a name that is not UTF-8 is the file written, in every format, and
# never another file whose name decodes alike.
odd=$(printf 'data\xef\xbf\xbd.png')
cp "$DATA" "$WORK/$odd"
run "$WORK/$odd" -o "$WORK/$(printf 'data\xff.png')"
expect_eq "name not UTF-8: exit" "$code" 0
cmp -s "$DATA" "$WORK/$odd"
expect_eq "name not UTF-8: the input kept" "$?" 0
expect_eq "name not UTF-8: the PNG under its own name" "$(magic "$WORK/$(printf 'data\xff.png')")" "89504e47"
latin=$WORK/$(printf 'Gr\xf6\xdfe')
mkdir -p "$latin"
for ext in svg png tif jpg pdf pellmark; do
  run "$DATA" -o "$latin/$(printf '\xb5m').$ext" "${SIZE[@]}"
  expect_eq "Latin-1 folder: .$ext exit" "$code" 0
done
expect_eq "Latin-1 folder: every file" "$(ls "$latin" | wc -l)" 6

# Sessions of every version open to the figure they drew.
for f in "$PELLMARK_TEST_DATA_DIR"/sessions/v*_*.pellmark; do
  run "$f" -o "$WORK/ok/v1.svg"
  expect_eq "$(basename "$f"): exit" "$code" 0
  cmp -s "$WORK/ok/v1.svg" "${f%.pellmark}.svg"
  expect_eq "$(basename "$f"): the same SVG" "$?" 0
done

# A session holds nothing a user could not set: a font name that would end the SVG's style
# sheet, a row colour with transparency, a number with a leading zero, a key given twice.
session=$(cat "$WORK/ok/state.pellmark")
# bad session text | part of the message
bad_sessions=(
  "${session/\"FontName\": \"Helvetica\"/\"FontName\": \"Helvetica; \} </style><script>alert(1)</script><style> .x \{\"}|FontName"
  "${session/\"Subgroup1.Color\": \"#FF/\"Subgroup1.Color\": \"#80}|opaque colour"
  "${session/\"version\": 2/\"version\": 02}|leading zero"
  "${session/\"Width\":/\"Width\": \"900\", \"Width\":}|duplicate key \"Width\""
)
for c in "${bad_sessions[@]}"; do
  text=${c%|*}
  printf '%s' "$text" >"$WORK/bad.pellmark"
  run "$WORK/bad.pellmark" -o "$WORK/ok/bad.svg"
  expect_eq "bad session [${c##*|}]: exit" "$code" 2
  expect_contains "bad session [${c##*|}]: message" "$err" "${c##*|}"
  expect_eq "bad session [${c##*|}]: no file" "$(ls "$WORK/ok/bad.svg" 2>/dev/null)" ""
done
# A session made from a Windows-1252 file is UTF-8 JSON that other readers take, names intact.
printf 'Gr\xf6\xdfe\tB\n1\t2\n' >"$WORK/latin1.tsv"
run "$WORK/latin1.tsv" -o "$WORK/ok/latin1.pellmark"
expect_eq "Latin-1 session: exit" "$code" 0
expect_eq "Latin-1 session: JSON with the name" \
  "$(python3 -c "import json,sys; print(json.load(open(sys.argv[1], encoding='utf-8'))['input'].split()[0])" "$WORK/ok/latin1.pellmark")" \
  "Größe"
# What the chart leaves out is said on standard error, one line a notice, and the file is
# written all the same; --quiet keeps it silent. The choices are taken by their short words.
python3 -c "import random;random.seed(1);print('A');[print(round(random.gauss(50,10),2)) for _ in range(633)]" >"$WORK/n633.tsv"
run "$WORK/n633.tsv" -o "$WORK/ok/cut.svg" --set LowY=0 --set HighY=50 --set YStep=10
expect_eq "range cuts points: exit" "$code" 0
expect_contains "range cuts points: told" "$err" \
  "pellmark render: 322 of 633 points lie outside the Y range 0..50 and are not drawn"
expect_contains "range cuts points: clipped SVG" "$(cat "$WORK/ok/cut.svg")" "<clipPath"
run "$WORK/n633.tsv" -o "$WORK/ok/cut.svg" --set LowY=0 --set HighY=50 --set YStep=10 --quiet
expect_eq "range cuts points --quiet: silent" "$code$out$err" "0"
run "$WORK/n633.tsv" -o "$WORK/ok/fit.svg" --set Width=275 --set WideSwarms=fit --set Packing=strict \
  --set MarksOverPoints=true
expect_eq "fit to column: silent" "$code$out$err" "0"
run "$WORK/n633.tsv" -o "$WORK/ok/spread.svg" --set Width=275 --set Packing=strict
expect_contains "spread: how far it spills" "$err" \
  "pellmark render: The swarm of \"A\" in group 1 is "
run "$WORK/n633.tsv" -o "$WORK/ok/x.svg" --set WideSwarms=narrow
expect_contains "bad word: the words" "$code$err" "2pellmark render: invalid value \"narrow\" for WideSwarms: expected spread or fit"
run --help
expect_contains "help: wide swarms" "$out" "WideSwarms"
expect_contains "help: words" "$out" "clusters | strict"

# A session larger than any session can be is refused before it is read.
truncate -s $(((1 << 30) + 1)) "$WORK/huge.pellmark"
if [ "${PELLMARK_SANITIZE:-0}" != 1 ]; then
  err=$(bash -c "ulimit -v 700000; \"$PELLMARK\" render \"$WORK/huge.pellmark\" -o \"$WORK/ok/huge.svg\"" 2>&1)
  expect_eq "huge session: exit" "$?" 2
  expect_contains "huge session: message" "$err" "the file is larger than a session can be (1 GiB)"
fi
rm -f "$WORK/huge.pellmark"

# Texts that explain the figure. Two named columns show their names under the columns.
printf 'Control\tTreated\n6.3\t11.2\n7.1\t12.8\n8.0\t10.9\n' >"$WORK/two.tsv"
texts() { grep -o '<text[^>]*>[^<]*' "$1" | sed 's/.*>//' | tr '\n' '|'; }
run "$WORK/two.tsv" -o "$WORK/ok/two.svg"
expect_eq "names: exit" "$code" 0
expect_contains "names under the columns" "$(texts "$WORK/ok/two.svg")" "|Control|Treated|"
run "$WORK/two.tsv" -o "$WORK/ok/two-off.svg" --set ShowNames=false
expect_eq "names off: no name" "$(texts "$WORK/ok/two-off.svg" | grep -c 'Control')" 0
run "$WORK/two.tsv" -o "$WORK/ok/two.svg" --set Legend=left
expect_eq "bad legend: exit" "$code" 2
expect_contains "bad legend: message" "$err" "expected none, inside or right"
run --help
for name in ShowNames GroupCaptions Legend YTitle XTitle; do
  expect_contains "help lists $name" "$out" "  $name "
done
# Hostile texts: a name of 10,000 characters, control characters, an unpaired surrogate as
# CESU bytes, Greek and CJK names; "|" and "<&>" in captions; every output stays valid.
python3 - "$WORK/hostile.tsv" <<'PY'
import sys
names = ["x" * 10000, "", "a\x01\x02b", "\xed\xa0\x80", "αβγ µm", "細胞核 とても長い名前", "<&>\"'"]
with open(sys.argv[1], "wb") as f:
    f.write(("\t".join(n.encode("utf-8", "surrogatepass").decode("latin-1") for n in names))
            .encode("latin-1") + b"\n")
    for r in range(3):
        f.write(("\t".join(str(r + i) for i in range(len(names))) + "\n").encode())
PY
hostile=(--set 'GroupCaptions=Vehicle|<&>|a||b' --set 'YTitle=Length (µm) <&>' --set Legend=right
  --set 'XTitle=X <&>')
for ext in svg pdf png; do
  run "$WORK/hostile.tsv" -o "$WORK/ok/hostile.$ext" "${hostile[@]}"
  expect_eq "hostile texts $ext: exit" "$code" 0
done
if command -v xmllint >/dev/null; then
  expect_eq "hostile texts: valid SVG" "$(xmllint --noout "$WORK/ok/hostile.svg" 2>&1)" ""
else
  bad "xmllint is missing (libxml2-utils, scripts/install-deps.sh)"
fi
expect_contains "hostile texts: caption escaped" "$(cat "$WORK/ok/hostile.svg")" "&lt;&amp;&gt;"
if command -v qpdf >/dev/null; then
  qpdf --check "$WORK/ok/hostile.pdf" >/dev/null 2>&1
  expect_eq "hostile texts: valid PDF" "$?" 0
fi
pdf_text=$(pdftotext "$WORK/ok/hostile.pdf" - 2>&1)
expect_contains "PDF: Greek name as text" "$pdf_text" "αβγ µm"
expect_contains "PDF: CJK name as text" "$pdf_text" "細胞核"
expect_contains "PDF: title as text" "$pdf_text" "Length (µm)"

finish
