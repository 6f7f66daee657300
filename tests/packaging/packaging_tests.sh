#!/usr/bin/env bash
# Installs the build into a scratch root as `cmake --install` does, validates the desktop entry
# and the AppStream metadata, and builds the Debian package from the same build folder.
# Needs PELLMARK_BUILD_DIR. Skips (77) where the validators are not installed.
set -u
. "$(dirname "$0")/../cli/lib.sh"

for tool in desktop-file-validate appstreamcli cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

root="$WORK/root"
DESTDIR="$root" cmake --install "$PELLMARK_BUILD_DIR" --prefix /usr >/dev/null 2>"$WORK/err"
expect_eq "install exit" "$?" 0

for f in bin/pellmark share/applications/io.pellmark.Pellmark.desktop \
  share/metainfo/io.pellmark.Pellmark.metainfo.xml share/icons/hicolor/scalable/apps/pellmark.svg \
  share/icons/hicolor/48x48/apps/pellmark.png share/icons/hicolor/256x256/apps/pellmark.png; do
  if [ -s "$root/usr/$f" ]; then ok; else bad "not installed: /usr/$f"; fi
done
expect_contains "48 px icon" "$(file "$root/usr/share/icons/hicolor/48x48/apps/pellmark.png")" \
  "48 x 48"

out=$(desktop-file-validate "$root/usr/share/applications/io.pellmark.Pellmark.desktop" 2>&1)
expect_eq "desktop-file-validate" "$?:$out" "0:"
out=$(appstreamcli validate --no-net --pedantic \
  "$root/usr/share/metainfo/io.pellmark.Pellmark.metainfo.xml" 2>&1)
expect_eq "appstreamcli validate: $out" "$?" 0

# The package: its files and its dependencies as dpkg-shlibdeps found them.
(cd "$WORK" && cpack --config "$PELLMARK_BUILD_DIR/CPackConfig.cmake" -G DEB >/dev/null 2>"$WORK/err")
expect_eq "cpack exit: $(cat "$WORK/err")" "$?" 0
deb=$(ls "$WORK"/pellmark_*.deb 2>/dev/null | head -n1)
if [ -n "$deb" ]; then
  ok
  contents=$(dpkg-deb -c "$deb")
  expect_contains "package holds the program" "$contents" "./usr/bin/pellmark"
  expect_contains "package holds the menu entry" "$contents" "io.pellmark.Pellmark.desktop"
  depends=$(dpkg-deb -f "$deb" Depends)
  expect_contains "depends on Qt widgets" "$depends" "libqt6widgets6"
  expect_contains "depends on the TIFF plugin" "$depends" "qt6-image-formats-plugins"
  expect_eq "package name" "$(dpkg-deb -f "$deb" Package)" "pellmark"
else
  bad "cpack wrote no .deb"
fi
finish
