# A private D-Bus session bus with its own accessibility bus, to be sourced after
# desktop-session.sh: what a screen reader and the meter meet on a desktop, without the
# user's buses. Both are stopped by their pids before the session's teardown.
#
#   accessibility_bus_start   start the session bus and at-spi-bus-launcher; the meter started
#                             afterwards joins them (ACCESSIBILITY_SESSION_BUS is the address)
#   accessibility_bus_traps   stop them on any exit, then tear the session down
#
# Needs dbus-daemon (dbus) and at-spi-bus-launcher (at-spi2-core).
# shellcheck shell=bash

ACCESSIBILITY_SESSION_BUS=""
SESSION_BUS_PID=""
ATSPI_LAUNCHER_PID=""

accessibility_bus_teardown() {
  local status=$?
  set +e
  [ -n "$ATSPI_LAUNCHER_PID" ] && stop_process "$ATSPI_LAUNCHER_PID" 10
  # The launcher's own bus daemon is its child and goes with it; one left behind by a
  # killed launcher is found by the address file it was given.
  [ -s "$SESSION_DIR/atspi-bus.pid" ] && stop_process "$(cat "$SESSION_DIR/atspi-bus.pid")" 10
  [ -n "$SESSION_BUS_PID" ] && stop_process "$SESSION_BUS_PID" 10
  (exit "$status")
  session_end
}

accessibility_bus_traps() {
  trap accessibility_bus_teardown EXIT
}

accessibility_bus_start() {
  command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing"
  local launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] || fail "at-spi-bus-launcher is missing (at-spi2-core)"
  dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
    3>"$SESSION_DIR/session-bus.addr" 4>"$SESSION_DIR/session-bus.pid" </dev/null
  SESSION_BUS_PID=$(head -n 1 "$SESSION_DIR/session-bus.pid")
  ACCESSIBILITY_SESSION_BUS=$(head -n 1 "$SESSION_DIR/session-bus.addr")
  [ -n "$ACCESSIBILITY_SESSION_BUS" ] || fail "the private session bus did not start"
  env -u SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS="$ACCESSIBILITY_SESSION_BUS" \
    DISPLAY=":$DISPLAY_NUMBER" HOME="$SESSION_DIR/home" XDG_RUNTIME_DIR="$SESSION_DIR/runtime" \
    "$launcher" --launch-immediately </dev/null >"$SESSION_DIR/atspi.log" 2>&1 &
  ATSPI_LAUNCHER_PID=$!
  # Ready once the accessibility bus has an address to hand out.
  local address=""
  for _ in $(seq "$(patience 100)"); do
    address=$(env DBUS_SESSION_BUS_ADDRESS="$ACCESSIBILITY_SESSION_BUS" dbus-send --session \
      --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
      sed -n 's/.*string "\(.*\)"/\1/p')
    [ -n "$address" ] && break
    process_running "$ATSPI_LAUNCHER_PID" || break
    sleep 0.1
  done
  [ -n "$address" ] || {
    cat "$SESSION_DIR/atspi.log" >&2
    fail "the accessibility bus did not start"
  }
  # The launcher's bus daemon, for the teardown should the launcher leave it.
  pgrep -P "$ATSPI_LAUNCHER_PID" -x dbus-daemon >"$SESSION_DIR/atspi-bus.pid" || true
  METER_EXTRA_ENV=(DBUS_SESSION_BUS_ADDRESS="$ACCESSIBILITY_SESSION_BUS"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
}
