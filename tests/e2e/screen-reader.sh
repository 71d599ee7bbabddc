#!/usr/bin/env bash
# The meter as a screen reader meets it: on a private D-Bus session bus with its own
# accessibility bus (at-spi-bus-launcher), a client on pyatspi reads the readouts and the lamp,
# hears their changes at a pace a person can follow, and walks the settings dialog with Tab and
# Escape (screen_reader.py says what it checks). The toolkit's accessibility bridge writes no
# warning, and the meter ends with exit code 0 afterwards.
#
#   screen-reader.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/accessibility-bus.sh"

program=${1:?usage: screen-reader.sh PROGRAM}
[ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  fail "python3-pyatspi is missing"

session_begin
accessibility_bus_traps
accessibility_bus_start
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6
meter_start "$program"
readings_wait 10

env DISPLAY=":$DISPLAY_NUMBER" DBUS_SESSION_BUS_ADDRESS="$ACCESSIBILITY_SESSION_BUS" \
  /usr/bin/python3 "$here/screen_reader.py" "$PRIVATE_PULSE" "$PULSE_DIR" \
  "${SONABAR_E2E_PATIENCE:-3}" || fail "the screen reader's checks failed"

process_running "$METER_PID" || fail "the meter ended during the screen reader's checks"
kill -TERM "$METER_PID"
meter_wait_exit 5
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after SIGTERM, expected 0"
meter_stderr_clean
echo "PASS: read and heard through the accessibility bus, no warnings; exit code 0"
