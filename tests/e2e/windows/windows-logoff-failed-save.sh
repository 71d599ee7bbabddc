#!/usr/bin/env bash
# sonabar.exe under Wine when the user's session ends (WM_QUERYENDSESSION, then
# WM_ENDSESSION) while the registry refuses the meter's key, as a policy or another program
# may: nobody is there to answer a box, so none opens. A key that refused at the start is
# left alone (nothing tried, nothing said); one that starts refusing while the meter runs
# makes the save of the position fail, which is written to standard error. Either way the
# meter ends with exit code 0 within 5 s and the stored values stay as they were. The bound
# counts from the start of wineboot, which a loaded machine may take seconds to start before
# the meter hears of anything, so it is stretched like every other bound.
#
#   windows-logoff-failed-save.sh PROGRAM.exe PREFIX_DIR SCREEN_READER KEY_ACCESS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop-session.sh"
source "$here/../readings.sh"
source "$here/wine-desktop.sh"

usage="usage: windows-logoff-failed-save.sh PROGRAM.exe PREFIX_DIR SCREEN_READER KEY_ACCESS"
program=${1:?$usage}
key_access=${4:?$usage}
wine_session_begin "${2:?$usage}"
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

key_refuses() {
  "$WINE_RUN" "$WINE_DIR" "$key_access" "$1" 'Software\Halvane\Sonabar' ||
    fail "the key's rules could not be set to $1"
}

# The key is writable again on any exit, so that the next run can clear it.
wine_logoff_end() {
  local status=$?
  set +e
  "$WINE_RUN" "$WINE_DIR" "$key_access" allow 'Software\Halvane\Sonabar' >/dev/null 2>&1
  (exit "$status")
  wine_session_end
}
trap wine_logoff_end EXIT

# Ends the session and checks that the meter ended soon with 0, no box having opened, and
# with LINE (or nothing) on standard error besides its readings.
end_session_expecting() {
  local line=$1
  "$WINE_RUN" "$WINE_DIR" wineboot --end-session >/dev/null 2>&1 &
  local ender=$! deadline=$((SECONDS + $(patience 5)))
  while process_running "$METER_PID"; do
    window_visible '^Sonabar$' && fail "a box opened at the end of the session"
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "the meter still runs $(patience 5) s after the end of the session"
    sleep 0.1
  done
  wait "$ender" || true
  meter_wait_exit 1
  [ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS at the end of the session, expected 0"
  local other
  other=$(grep -v '^readings ' "$METER_LOG" | tr -d '\r' || true)
  [ "$other" = "$line" ] || fail "standard error held '$other', expected '$line'"
  [ "$(settings_value left)" = 0x159 ] || fail "left is $(settings_value left), expected 0x159"
  [ -z "$(settings_value showMS)" ] || fail "showMS was saved into a key that refuses writes"
}

# Refusing from the start: left alone.
wine_reg add "$SETTINGS_KEY" /v left /t REG_DWORD /d 345 /f >/dev/null
key_refuses deny
wine_meter_start "$program"
readings_settle_at -6.0 8 10 30
end_session_expecting ""

# Refusing from the middle of the run: the failed save goes to standard error.
key_refuses allow
wine_meter_start "$program"
readings_settle_at -6.0 8 10 30
key_refuses deny
end_session_expecting "sonabar: Failed to set data for 'left'"
echo "PASS: at the end of the session a refusing key was left alone or its failed save went to" \
  "standard error; no box, exit code 0 within 5 s, the stored values kept"
