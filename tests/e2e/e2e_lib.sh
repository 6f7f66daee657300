# Shared by the end-to-end scripts: a private session bus for the accessibility tree, the
# tools check, Xvfb of a given size, and cleanup. Source it right after `set -u`:
#   . "$(dirname "$0")/e2e_lib.sh" "$@"
# Needs PELLMARK (the executable).

# Each run gets its own runtime and cache folders: the accessibility bus puts its socket there,
# and two runs at once must not share one.
if [ -z "${PELLMARK_E2E_SESSION:-}" ] && command -v dbus-run-session >/dev/null; then
  session_dir=$(mktemp -d)
  chmod 700 "$session_dir"
  PELLMARK_E2E_SESSION=1 XDG_RUNTIME_DIR="$session_dir" XDG_CACHE_HOME="$session_dir/cache" \
    dbus-run-session -- bash "$0" "$@"
  status=$?
  rm -rf "$session_dir"
  exit $status
fi
source "$(dirname "${BASH_SOURCE[0]}")/../cli/lib.sh"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
DRIVER="/usr/bin/python3 $(dirname "${BASH_SOURCE[0]}")/atspi_driver.py"

for tool in Xvfb xclip xdotool import compare dbus-run-session; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP: python3-pyatspi is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi

xvfb_pid=""
app_pid=""
e2e_cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  # xclip serves the selection until the server goes away.
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap e2e_cleanup EXIT

# e2e_xvfb WIDTHxHEIGHT: starts Xvfb on a free display and exports DISPLAY; false on failure.
e2e_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  [ -s "$WORK/display" ] || return 1
  export DISPLAY=":$(head -n1 "$WORK/display")"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

# e2e_start_window TITLE [ARG...]: starts the program with ARGs and waits for its window titled
# TITLE; sets app_pid and wid. On failure it reports the program's output and ends the test.
e2e_start_window() {
  local title=$1
  shift
  "$PELLMARK" "$@" >"$WORK/app.log" 2>&1 &
  app_pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n1)
  if [ -z "$wid" ]; then
    bad "the window \"$title\" did not appear: $(cat "$WORK/app.log")"
    finish
    exit
  fi
}
