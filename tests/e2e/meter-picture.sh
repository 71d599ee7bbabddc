#!/usr/bin/env bash
# The meter as a user sees it: recording a -6 dBFS tone, its window shows lit bars (a picture
# is kept when SONABAR_E2E_ARTEFACTS names a folder); drawing its window started none of the
# toolkit's worker threads; a SIGTERM then ends it with exit code 0. The bars are looked for
# only where xwd and netpbm can read the pixels.
#
#   meter-picture.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/screenshots.sh"

program=${1:?usage: meter-picture.sh PROGRAM}

session_begin
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6
meter_start "$program"
window=$(window_wait '^ Sonabar$' 10)
[ -n "$window" ] || fail "no meter window \" Sonabar\" on the screen"
# A second of buffers: the bars have risen to the tone's level.
readings_wait 40
green=$(colour_pixels "$window" green)
if [ -z "$green" ]; then
  note "note: xwd or netpbm is missing, so the bars were not looked for"
else
  # What the meter drew reaches the screen a moment later, longer on a loaded machine.
  eventually 5 colour_pixels_at_least "$window" green 200 ||
    fail "the meter window shows no lit bars ($(colour_pixels "$window" green) green pixels)"
  green=$(colour_pixels "$window" green)
fi
screenshot meter "$window"

# The toolkit's pool names its threads so; they would stay for half a minute, holding their
# stacks and heaps, after the first full paint.
if grep -qx "Thread (pooled)" /proc/"$METER_PID"/task/*/comm; then
  fail "drawing the window started worker threads"
fi

kill -TERM "$METER_PID"
meter_wait_exit 5
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after SIGTERM, expected 0"
meter_stderr_clean
echo "PASS: the meter window showed lit bars${green:+ ($green green pixels)}, no worker threads;" \
  "SIGTERM ended it with 0"
