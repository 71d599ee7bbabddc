#!/usr/bin/env bash
# sonabar.exe under Wine with two outputs on the sound server, its own null sink playing -6
# dBFS and a second one, "Other", playing -20 dBFS; Wine offers each monitor as a recording
# device by its description.
#
#  1. --input "Monitor of Other" meters -20 dBFS for that run and stores nothing;
#  2. started plainly the meter reads the default recording device (-6); "Monitor of Other"
#     chosen in the dialog's "Input" list and "OK": the readings move to -20, and the choice
#     is in the registry as REG_SZ, by the device's name; a close request ends it with 0.
#
#   windows-choose-input.sh PROGRAM.exe PREFIX_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop-session.sh"
source "$here/../readings.sh"
source "$here/wine-desktop.sh"

program=${1:?usage: windows-choose-input.sh PROGRAM.exe PREFIX_DIR}
readonly OTHER="Monitor of Other"
# A monitor's first sound after a switch comes when its sink next renders: short player
# buffers pace the sinks as devices would.
export SONABAR_TONE_LATENCY_MSEC=${SONABAR_TONE_LATENCY_MSEC:-200}
wine_session_begin "${2:?usage: windows-choose-input.sh PROGRAM.exe PREFIX_DIR}"
"$PRIVATE_PULSE" sink "$PULSE_DIR" sonabar_other Other
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6
"$PRIVATE_PULSE" tone-on "$PULSE_DIR" sonabar_other -20

stored_input() { wine_reg query "$SETTINGS_KEY" /v input 2>/dev/null | grep -i '^ *input ' || true; }

close_meter() {
  "$WINE_RUN" "$WINE_DIR" taskkill /im "$(basename "$program")" >/dev/null
  meter_wait_exit 10
  [ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after the close request, expected 0"
}

# 1. One run of the other monitor, by its name.
wine_meter_start "$program" --input "$OTHER"
readings_settle_at -20.0 8 20 30
close_meter
[ -z "$(stored_input)" ] || fail "--input was stored: $(stored_input)"

# 2. The default device, then the other monitor chosen in the dialog.
wine_meter_start "$program"
readings_settle_at -6.0 8 20 30
meter=$(window_wait '^ Sonabar$' 10) || true
[ -n "$meter" ] || fail "no meter window \" Sonabar\" on the screen"
xdotool_here mousemove --window "$meter" 8 200 click 3
dialog=$(window_wait '^Sonabar$' 10) || true
[ -n "$dialog" ] || fail "a right click did not open the settings dialog"
# The list (ComboBox1) at 60, 8 in Panel3, which stands at 7, 504. Its items: "Default
# input", Wine's own "PulseAudio", then the monitors, the other one first.
xdotool_here mousemove --window "$dialog" 191 524 click 1
sleep 0.5
xdotool_here key --clearmodifiers Down Down Return
sleep 0.3
before=$(readings_count)
# "OK" at 265, 472, 64 x 25.
xdotool_here mousemove --window "$dialog" 297 484 click 1
readings_settle_at -20.0 "$before" 20 20
stored=$(stored_input)
[[ "$stored" =~ REG_SZ[[:space:]]+$OTHER$ ]] ||
  fail "the input chosen is stored as '$stored', not as REG_SZ \"$OTHER\""
note "stored: $(echo "$stored" | tr -s ' ')"
close_meter
echo "PASS: \"$OTHER\" metered by --input and stored nowhere; chosen in the dialog, metered" \
  "and stored as REG_SZ"
