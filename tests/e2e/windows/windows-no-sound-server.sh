#!/usr/bin/env bash
# sonabar.exe under Wine with no sound server: the device cannot be opened, the error box
# says so, and pressing its OK ends the program with exit code 0 and nothing saved.
#
#   windows-no-sound-server.sh PROGRAM.exe PREFIX_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop-session.sh"
source "$here/wine-desktop.sh"

program=${1:?usage: windows-no-sound-server.sh PROGRAM.exe PREFIX_DIR}
wine_session_begin "${2:?usage: windows-no-sound-server.sh PROGRAM.exe PREFIX_DIR}" --no-sound

wine_meter_start "$program"
box=$(window_wait '^ Peak Programme Meter Error$' 30) || true
[ -n "$box" ] || fail "no \" Peak Programme Meter Error\" box"
window_visible '^ Sonabar$' && fail "the meter window showed although the device failed"
xdotool_here windowactivate --sync "$box" key Return 2>/dev/null || xdotool_here key Return
meter_wait_exit 10
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after the error box, expected 0"
for name in left top showMS cal; do
  [ -z "$(settings_value "$name")" ] || fail "\"$name\" was saved although the program ended at an error box"
done
echo "PASS: the WaveInOpen error box, exit code 0, nothing saved"
