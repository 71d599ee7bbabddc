#!/usr/bin/env bash
# Each way of measuring, as the settings keep it ("mode"), through the private sound server:
#
#  0  sample peaks: a quarter-rate sine (11025 Hz) at 45 degrees, its top 6 dB below full
#     scale and every sample 3 dB below that, reads -9.0;
#  1  true peaks: the same sine reads its top, -6.0;
#  2, 3  the needles of Type I and Type II programme meters: a steady -6 dBFS tone reads -6.0
#     as in every mode, and once it stops the reading falls at the needle's own rate (20 dB
#     in 1.7 s, 24 dB in 2.8 s), not at once.
#
#   meter-modes.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/readings.sh"
source "$here/settings-file.sh"

program=${1:?usage: meter-modes.sh PROGRAM}
METER_EXTRA_ENV=(SONABAR_TRACE_READINGS=times)

# The left reading and its time (ms) of readings lines FIRST on, one pair a line.
readings_from() {
  grep '^readings ' "$METER_LOG" | sed -n "$1,\$p" |
    awk -F'[][]' '{ sub(/.* t=/, "", $5); print $2 + 0, $5 }'
}

session_begin

# 0 and 1: the sine whose top lies between its samples.
SONABAR_TONE_HZ=11025 SONABAR_TONE_PHASE=12.5 "$PRIVATE_PULSE" tone "$PULSE_DIR" -6
for case in "0 -9.0" "1 -6.0"; do
  read -r mode level <<<"$case"
  settings_seed mode="$mode"
  meter_start "$program"
  readings_settle_at "$level" 8 20 20
  meter_close_by_signal
  note "mode $mode: the quarter-rate sine reads $level"
done

# 2 and 3: a steady tone, then its fall.
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6
for case in "2 20 1.7" "3 24 2.8"; do
  read -r mode fall seconds <<<"$case"
  settings_seed mode="$mode"
  meter_start "$program"
  readings_settle_at -6.0 8 20 20
  stopped=$(readings_count)
  "$PRIVATE_PULSE" silence "$PULSE_DIR"
  readings_wait $((stopped + 160)) 20
  # From the first reading below the tone, the needle's fall over the next second: its rate
  # within 3 dB a second, and never straight to silence.
  rate=$(readings_from "$stopped" | awk '
    !start && $1 < -6.2 { start = $2; from = $1 }
    start && $2 - start >= 1000 { printf "%.1f\n", from - $1; exit }')
  expected=$(awk -v f="$fall" -v s="$seconds" 'BEGIN { printf "%.2f", f / s }')
  note "mode $mode: the needle fell $rate dB in the second after the tone (expected $(printf %.1f "$expected"))"
  awk -v r="${rate:-0}" -v e="$expected" 'BEGIN { exit !(r > e - 3 && r < e + 3) }' ||
    fail "mode $mode: the needle fell ${rate:-nothing} dB in a second, expected about $expected"
  "$PRIVATE_PULSE" tone "$PULSE_DIR" -6
  meter_close_by_signal
  settings_expect_dword mode "$mode"
done
echo "PASS: sample peaks -9.0 and true peaks -6.0 of a sine topping out between its samples;" \
  "both needles read a steady tone at -6.0 and fall at their own rates"
