#!/usr/bin/env bash
# sonabar.exe under Wine when the user's session ends: Windows asks every program
# (WM_QUERYENDSESSION, then WM_ENDSESSION); the meter drains its buffers through its close
# handshake, saves its position and ends with exit code 0.
#
#   windows-logoff.sh PROGRAM.exe PREFIX_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop-session.sh"
source "$here/../readings.sh"
source "$here/wine-desktop.sh"

program=${1:?usage: windows-logoff.sh PROGRAM.exe PREFIX_DIR}
wine_session_begin "${2:?usage: windows-logoff.sh PROGRAM.exe PREFIX_DIR}"
wine_reg add "$SETTINGS_KEY" /v left /t REG_DWORD /d 345 /f >/dev/null
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

wine_meter_start "$program"
readings_settle_at -6.0 8 10 30
"$WINE_RUN" "$WINE_DIR" wineboot --end-session >/dev/null 2>&1 || true
meter_wait_exit 15
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS at the end of the session, expected 0"
[ "$(settings_value left)" = 0x159 ] || fail "left is $(settings_value left), expected 345 (0x159)"
[ -n "$(settings_value showMS)" ] || fail "the position was not saved at the end of the session"
echo "PASS: the end of the session drained the meter, saved its position and ended it with 0"
