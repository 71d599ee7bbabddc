#!/usr/bin/env bash
# The sound server dies while the meter records and, with the device error box still open, the
# desktop asks the meter to close (as at a log-out): exactly one box was shown, the close
# request ends the meter as the box's OK would, with exit code 0, and nothing is saved.
#
#   device-error-close.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/error-box.sh"
source "$here/settings-file.sh"

program=${1:?usage: device-error-close.sh PROGRAM}

session_begin
settings_seed left=321 top=123 showMS=1
before=$(settings_fingerprint)
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

meter_start "$program"
readings_wait 20

"$PRIVATE_PULSE" kill "$PULSE_DIR"
error_box_wait 10 >/dev/null
count=$(error_boxes | grep -c . || true)
[ "$count" -eq 1 ] || fail "$count error boxes for one failure of the device"
process_running "$METER_PID" || fail "the meter ended before its error box was answered"

kill -TERM "$METER_PID"
meter_wait_exit 5
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after the close request, expected 0"
[ "$(settings_fingerprint)" = "$before" ] || fail "the settings were written after the error:
$(cat "$SETTINGS_FILE")"
meter_stderr_clean
echo "PASS: one error box for the lost server; a close request while it was open ended the" \
  "meter with 0, nothing saved"
