#!/usr/bin/env bash
# The meter in Wayland sessions, under a private weston (headless): with both DISPLAY and
# WAYLAND_DISPLAY set it runs as an X11 client, which can place itself and stay on top; with
# Wayland alone it runs, meters, and leaves the stored position as it was at close, since a
# Wayland client cannot know where it stands. A stored position far off the screen is brought
# back onto it under X11.
#
#   wayland.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/settings-file.sh"
source "$here/window-manager.sh"

program=${1:?usage: wayland.sh PROGRAM}
command -v weston >/dev/null || fail "weston is missing"
[ -n "$(find /usr/lib -path '*qt6/plugins/platforms/libqwayland-generic.so' -print -quit)" ] ||
  fail "Qt's Wayland plugin is missing (qt6-wayland)"

WESTON_PID=""
readonly WESTON_SOCKET=sonabar-weston

wayland_teardown() {
  local status=$?
  set +e
  [ -n "$WESTON_PID" ] && stop_process "$WESTON_PID" 20
  (exit "$status")
  session_end
}

weston_start() {
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$SESSION_DIR/runtime" \
    weston --backend=headless-backend.so --socket="$WESTON_SOCKET" --idle-time=0 \
    </dev/null >"$SESSION_DIR/weston.log" 2>&1 &
  WESTON_PID=$!
  eventually 10 test -S "$SESSION_DIR/runtime/$WESTON_SOCKET" || {
    cat "$SESSION_DIR/weston.log" >&2
    fail "weston did not start"
  }
}

# The platform plugin the running meter loaded: xcb or wayland.
meter_platform() {
  grep -o 'platforms/libq[a-z-]*\.so' "/proc/$METER_PID/maps" 2>/dev/null | head -n 1 |
    sed 's|platforms/libq\(.*\)\.so|\1|'
}

meter_close() {
  kill -TERM "$METER_PID"
  meter_wait_exit 5
  [ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after SIGTERM, expected 0"
}

session_begin
trap wayland_teardown EXIT
weston_start
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

# Both displays, no platform chosen: X11.
settings_seed left=321 top=123 showMS=1
METER_EXTRA_ENV=(WAYLAND_DISPLAY="$WESTON_SOCKET")
METER_UNSET_ENV=(QT_QPA_PLATFORM)
meter_start "$program"
readings_wait 10
[ "$(meter_platform)" = xcb ] || fail "with DISPLAY and WAYLAND_DISPLAY set the meter runs on '$(meter_platform)'"
window=$(window_wait '^ Sonabar$' 10)
[ -n "$window" ] || fail "no meter window on the X server"
meter_close
settings_expect_dword left 321
settings_expect_dword top 123
note "with both displays: an X11 client, placed at the stored 321, 123"

# Wayland alone: it runs and meters, and the stored position survives its close.
METER_UNSET_ENV=(QT_QPA_PLATFORM DISPLAY)
meter_start "$program"
readings_wait 20
[[ "$(meter_platform)" == wayland* ]] || fail "with Wayland alone the meter runs on '$(meter_platform)'"
meter_close
settings_expect_dword left 321
settings_expect_dword top 123
meter_stderr_clean
note "with Wayland alone: a Wayland client, metering; the stored position kept"

# A position stored on a larger screen: brought back within this 1024 x 768 one.
settings_seed left=5000 top=4000 showMS=1
METER_EXTRA_ENV=()
METER_UNSET_ENV=()
meter_start "$program"
window=$(window_wait '^ Sonabar$' 10)
[ -n "$window" ] || fail "no meter window on the X server"
readings_wait 10
read -r x y < <(window_client_origin "$window")
width=$(xdotool_here getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p')
read -r w h <<<"$width"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ] ||
  fail "the meter stands at $x, $y (${w}x$h), not within the 1024 x 768 screen"
meter_close
note "a position of 5000, 4000 came back as $x, $y"
echo "PASS: X11 preferred with both displays; under Wayland alone it meters and keeps the" \
  "stored position; a far-off position is brought onto the screen"
