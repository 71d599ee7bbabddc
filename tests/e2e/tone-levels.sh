#!/usr/bin/env bash
# The meter reads a -6 dBFS tone, then a -20 dBFS one, at their levels on both channels,
# then a tone at -6 dBFS on the left and -20 dBFS on the right with each readout at its own
# channel's level; a SIGTERM then ends it through the close handshake with exit code 0, and
# the window's position and showMS are saved.
#
#   tone-levels.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/readings.sh"
source "$here/settings-file.sh"

program=${1:?usage: tone-levels.sh PROGRAM}

session_begin
# A stored position that differs from the 200, 200 default, so the save shows where the
# window really was; showMS must come back as it was loaded.
settings_seed left=321 top=123 showMS=0
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

meter_start "$program"
# The first buffers may hold the sound server's start-up silence.
readings_settle_at -6.0 8
window_visible '^ Sonabar$' || fail "no meter window \" Sonabar\" on the screen"

"$PRIVATE_PULSE" tone "$PULSE_DIR" -20
# Skip what the old tone left in the sink and the gap while the player is replaced.
readings_settle_at -20.0 "$(($(readings_count) + 4))"

# Recorded as anything but two channels of 16 bits at 44100 Hz, or with the channels
# crossed, the two readouts would not show these two levels.
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6:-20
readings_settle_at -6.0:-20.0 "$(($(readings_count) + 4))"

kill -TERM "$METER_PID"
meter_wait_exit 5
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after SIGTERM, expected 0"

settings_expect_dword left 321
settings_expect_dword top 123
settings_expect_dword showMS 0
meter_stderr_clean
echo "PASS: -6 and -20 dBFS read on both channels and each on its own;" \
  "SIGTERM ended the meter with 0 and saved"
