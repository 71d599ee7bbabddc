#!/usr/bin/env bash
# The sound server dies while the meter records: exactly one device error box appears, however
# many buffers fail after it. Then OK ends the meter with exit code 0 (or, with "close", a
# close request while the box is open does, as at a log-out), and the stored settings are
# left as they were.
#
#   server-killed.sh PROGRAM [ok|close]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/error-box.sh"
source "$here/settings-file.sh"

program=${1:?usage: server-killed.sh PROGRAM [ok|close]}
answer=${2:-ok}

session_begin
settings_seed left=321 top=123 showMS=1
before=$(settings_fingerprint)
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

meter_start "$program"
readings_wait 20

"$PRIVATE_PULSE" kill "$PULSE_DIR"
box=$(error_box_wait 10)
count=$(error_boxes | grep -c . || true)
[ "$count" -eq 1 ] || fail "$count error boxes for one failure of the device"
process_running "$METER_PID" || fail "the meter ended before its error box was answered"

if [ "$answer" = close ]; then
  kill -TERM "$METER_PID"
else
  error_box_dismiss "$box"
fi
meter_wait_exit 5
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after the error box ($answer), expected 0"
[ "$(settings_fingerprint)" = "$before" ] || fail "the settings were written after the error:
$(cat "$SETTINGS_FILE")"
meter_stderr_clean
echo "PASS: the lost server showed one error box; $answer ended the meter with 0, nothing saved"
