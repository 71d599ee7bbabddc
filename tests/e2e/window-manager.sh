# A window manager for the session's X server (openbox), to be sourced after
# desktop-session.sh. Stacking requests such as "stay on top" and Alt+F4 only mean something
# where a window manager runs: without one there is no _NET_WM_STATE to read.
#
#   window_manager_start      start openbox on the session's display, wait until it manages
#   window_manager_traps      stop it by its pid on any exit, before the session's teardown
#   window_stays_on_top ID    whether window ID carries _NET_WM_STATE_ABOVE
#   window_icon_sizes ID      the sizes of window ID's icons as the window manager reads them,
#                             one "WxH" a line
#   window_client_origin ID   the root coordinates of window ID's client area, as "X Y"
#   window_close_by_keys ID   activate window ID and press Alt+F4, as a user would
#
# Needs openbox and xprop (x11-utils).
# shellcheck shell=bash

WM_PID=""

# Stops the window manager, then hands the run's status on to the session's teardown. Errors
# must not end the trap early (that would leave the session's servers running).
window_manager_teardown() {
  local status=$?
  set +e
  [ -n "$WM_PID" ] && stop_process "$WM_PID" 10
  WM_PID=""
  (exit "$status")
  session_end
}

window_manager_traps() {
  trap window_manager_teardown EXIT
}

window_manager_start() {
  command -v openbox >/dev/null || fail "openbox is missing (the walk needs a window manager)"
  mkdir -p "$SESSION_DIR/wm-home"
  # Its own home keeps openbox away from the user's configuration; the system rc.xml binds
  # Alt+F4 to Close. No session manager and no D-Bus here.
  env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER HOME="$SESSION_DIR/wm-home" \
    XDG_CONFIG_HOME="$SESSION_DIR/wm-home/.config" DISPLAY=":$DISPLAY_NUMBER" \
    openbox --sm-disable </dev/null >"$SESSION_DIR/wm.log" 2>&1 &
  WM_PID=$!
  # Managing from the moment the root window names its supporting window.
  for _ in $(seq "$(patience 100)"); do
    if DISPLAY=":$DISPLAY_NUMBER" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
      grep -q 'window id'; then
      return 0
    fi
    process_running "$WM_PID" || break
    sleep 0.1
  done
  cat "$SESSION_DIR/wm.log" >&2
  fail "the window manager did not start"
}

window_stays_on_top() {
  DISPLAY=":$DISPLAY_NUMBER" xprop -id "$1" _NET_WM_STATE 2>/dev/null |
    grep -q '_NET_WM_STATE_ABOVE'
}

window_icon_sizes() {
  DISPLAY=":$DISPLAY_NUMBER" xprop -id "$1" _NET_WM_ICON 2>/dev/null |
    sed -n 's/^.*Icon (\([0-9]*\) x \([0-9]*\)).*$/\1x\2/p'
}

window_client_origin() {
  DISPLAY=":$DISPLAY_NUMBER" xwininfo -id "$1" |
    awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
         END { print x, y }'
}

window_close_by_keys() {
  xdotool_here windowactivate --sync "$1"
  xdotool_here key --clearmodifiers alt+F4
}
