#!/usr/bin/env bash
# The disk holding the settings is full when the user confirms the settings dialog with "OK":
# the failed save is reported in the "Sonabar" error box, the dialog closes and the meter
# goes on metering; at SIGTERM the failed save of the position goes to standard error
# instead (nobody is there to answer a box) and the meter ends with exit code 0 within 5 s;
# the previous settings file is left whole. Skipped (77) where mounting is not permitted.
#
#   settings-disk-full-ok.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/settings-file.sh"
source "$here/failed-save.sh"
source "$here/settings-dialog.sh"

program=${1:?usage: settings-disk-full-ok.sh PROGRAM}

session_begin
failed_save_traps
mount_or_skip -t tmpfs -o size=256k,mode=0700 sonabar-e2e-full "$SESSION_DIR/config"
settings_seed left=321 top=123 showMS=0
before=$(settings_fingerprint)
failed_save_meter_start "$program"
meter=$(window_wait '^ Sonabar$' 10)
[ -n "$meter" ] || fail "no meter window \" Sonabar\" on the screen"
dd if=/dev/zero of="$SESSION_DIR/config/filler" bs=4k 2>/dev/null || true

# A right-button press on the meter opens the dialog; its OK saves.
dialog=$(dialog_open "$meter")
dialog_click "$dialog" Button1
box=$(dialog_wait_other "$dialog") || fail "no error box for the failed save at \"OK\""
sleep 0.5
eventually 5 colour_pixels_at_least "$box" red 50 || fail "the error box shows no error icon"
screenshot disk-full-ok
xdotool_here windowfocus --sync "$box"
xdotool_here key --clearmodifiers Return

# The meter goes on after the report.
count=$(readings_count)
readings_wait $((count + 20))
[ "$(settings_fingerprint)" = "$before" ] || fail "the failed save at \"OK\" changed the file"

system_close_without_box "$before" "$FAILED_SAVE_LINE"
echo "PASS: disk full at \"OK\": error box, the meter went on; at SIGTERM the failure on" \
  "standard error, exit code 0; the previous settings file whole"
