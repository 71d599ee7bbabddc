#!/usr/bin/env bash
# The Windows installer under Wine, as a user runs it without administrator rights: a silent
# install (/S) puts sonabar.exe in the user's programs folder with a Start-menu entry and an
# uninstaller; the installed program starts and closes with exit code 0; a silent uninstall
# removes the files and the entry and leaves the user's settings in the registry.
#
#   installer.sh INSTALLER.exe PREFIX_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop-session.sh"
source "$here/wine-desktop.sh"

installer=${1:?usage: installer.sh INSTALLER.exe PREFIX_DIR}
if [ ! -f "$installer" ]; then
  echo "no installer at $installer (made by the package step); skipped"
  exit 77
fi
wine_session_begin "${2:?usage: installer.sh INSTALLER.exe PREFIX_DIR}"
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

"$WINE_RUN" "$WINE_DIR" "$installer" /S || fail "the silent install failed"
users=$WINE_DIR/prefix/drive_c/users
program=$(find "$users" -path '*/AppData/Local/Programs/Sonabar/sonabar.exe' | head -n 1)
[ -n "$program" ] || fail "no sonabar.exe in the user's programs folder"
folder=$(dirname "$program")
[ -f "$folder/Uninstall.exe" ] || fail "no uninstaller beside the program"
entry=$(find "$users" -path '*/Start Menu/Programs/Sonabar.lnk' | head -n 1)
[ -n "$entry" ] || fail "no Start-menu entry"
[ -n "$(wine_reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sonabar' /v UninstallString 2>/dev/null)" ] ||
  fail "the uninstaller is not registered for the user"
note "installed in $folder, Start-menu entry $entry"

wine_meter_start "$program"
[ -n "$(window_wait '^ Sonabar$' 30)" ] || fail "the installed program showed no meter window"
"$WINE_RUN" "$WINE_DIR" taskkill /im sonabar.exe >/dev/null
meter_wait_exit 10
[ "$METER_STATUS" -eq 0 ] || fail "the installed program ended with $METER_STATUS, expected 0"
[ -n "$(settings_value left)" ] || fail "the installed program saved no position"

# The uninstaller copies itself elsewhere and returns at once: wait for its work to show.
"$WINE_RUN" "$WINE_DIR" "$(winepath_windows "$folder/Uninstall.exe")" /S || fail "the silent uninstall failed"
for _ in $(seq 150); do
  [ ! -e "$program" ] && [ ! -e "$entry" ] && [ ! -e "$folder/Uninstall.exe" ] && break
  sleep 0.2
done
[ ! -e "$program" ] || fail "the uninstall left sonabar.exe"
[ ! -e "$folder/Uninstall.exe" ] || fail "the uninstall left the uninstaller"
[ ! -e "$entry" ] || fail "the uninstall left the Start-menu entry"
[ -n "$(settings_value left)" ] || fail "the uninstall removed the user's settings"
echo "PASS: installed silently for the user, ran and closed with 0, uninstalled silently; settings kept"
