#!/usr/bin/env bash
# No sound server at all: the open fails, the device error box appears with no meter window
# ever on the screen, OK ends the meter with exit code 0, and no setting is written.
#
#   no-sound-server.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/error-box.sh"
source "$here/settings-file.sh"

program=${1:?usage: no-sound-server.sh PROGRAM}

session_begin --no-sound
meter_start "$program"

# Looks for the meter window until the box is up, so that a window shown only for a moment
# is caught too.
meter_window_seen=false
until [ -n "$(error_boxes)" ]; do
  if window_visible '^ Sonabar$'; then
    meter_window_seen=true
    break
  fi
  process_running "$METER_PID" || fail "the meter ended without an error box"
  sleep 0.05
done
box=$(error_box_wait 10)
window_visible '^ Sonabar$' && meter_window_seen=true
$meter_window_seen && fail "the meter window was shown although the device could not be opened"
process_running "$METER_PID" || fail "the meter ended before its error box was dismissed"

error_box_dismiss "$box"
meter_wait_exit 5
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after the error box, expected 0"
[ "$(readings_count)" -eq 0 ] || fail "readings were written without a device"

# Opening the key at start-up may create it, empty; no value may be stored.
if [ -f "$SETTINGS_FILE" ]; then
  values=$(settings_key_lines | grep '^"' || true)
  [ -z "$values" ] || fail "settings were written after the error:
$values"
fi
meter_stderr_clean
echo "PASS: no server showed the error box and no meter window; OK ended with 0, nothing saved"
