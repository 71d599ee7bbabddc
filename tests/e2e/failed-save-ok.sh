#!/usr/bin/env bash
# The settings cannot be locked when the user confirms a new decay with "OK" (the lock file's
# place has been taken by a folder since the start; permission bits would not stop root):
# the dialog closes, the failed save is reported in the application's error box (caption
# "Sonabar", the error icon), the meter goes on once it is dismissed, and the previous settings
# file is left byte for byte; Alt+F4 then reports the failed position save likewise (the
# user is there to answer the box) and OK ends the meter with exit code 0, the file still
# whole.
#
# The box's text ("Failed to set data for 'cal'") cannot be read from outside: see
# error-box.sh.
#
#   failed-save-ok.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/settings-file.sh"
source "$here/failed-save.sh"
source "$here/window-manager.sh"
source "$here/settings-dialog.sh"

program=${1:?usage: failed-save-ok.sh PROGRAM}

session_begin
window_manager_traps
window_manager_start
settings_seed left=321 top=123 showMS=0
before=$(settings_fingerprint)
failed_save_meter_start "$program"
meter=$(window_wait '^ Sonabar$' 10)
[ -n "$meter" ] || fail "no meter window \" Sonabar\" on the screen"
# Loaded as usual (which leaves the lock file in place); the lock is blocked from here on.
rm -f "$SETTINGS_FILE.lock"
mkdir "$SETTINGS_FILE.lock"

dialog=$(dialog_open "$meter")
dialog_type "$dialog" Edit2 5
dialog_click "$dialog" Button1
box=$(dialog_wait_other "$dialog") || fail "no error box for the failed save at \"OK\""
sleep 0.5
window_visible "$DIALOG_NAME" && [ "$(xdotool_here search --onlyvisible --name "$DIALOG_NAME" |
  grep -c .)" -gt 1 ] && fail "the dialog stayed open beside the error box"
eventually 5 colour_pixels_at_least "$box" red 50 || fail "the error box shows no error icon"
screenshot failed-save-ok
[ "$(settings_fingerprint)" = "$before" ] || fail "the failed save at \"OK\" changed the file"
xdotool_here windowactivate --sync "$box"
xdotool_here key --clearmodifiers Return

# Dismissed, the box is gone and the meter goes on.
deadline=$((SECONDS + $(patience 5)))
while window_visible "$DIALOG_NAME"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the error box is still up after Return"
  sleep 0.1
done
count=$(readings_count)
readings_wait $((count + 20))

close_with_failed_save "$meter" "$before" failed-save-ok-close
echo "PASS: a blocked save at \"OK\": error box, the meter went on, Alt+F4 showed the box again and ended it with 0," \
  "the previous settings file whole"
