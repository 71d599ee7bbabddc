#!/usr/bin/env bash
# sonabar.exe under Wine, as a Windows user meets it: a -6 dBFS tone reads -6.0 on both
# channels; a second meter started with the same stored place stands one step down and to
# the right of the first; a right click opens the settings dialog, a calibration typed there
# reaches the readouts at the next buffers and is in the registry after "OK"; a close request
# (WM_CLOSE, as taskkill sends it) drains, saves the position and ends with exit code 0. A
# picture of the meter is kept in $SONABAR_E2E_ARTEFACTS when that is set. A screen reader's
# client in a process of its own reads the readouts and the lamp through their accessible
# objects.
#
#   windows-meter.sh PROGRAM.exe PREFIX_DIR [SCREEN_READER.exe]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop-session.sh"
source "$here/../readings.sh"
source "$here/../window-manager.sh"
source "$here/wine-desktop.sh"

program=${1:?usage: windows-meter.sh PROGRAM.exe PREFIX_DIR}
wine_session_begin "${2:?usage: windows-meter.sh PROGRAM.exe PREFIX_DIR}"

# A stored position that differs from the 200, 200 default, so the save shows where the
# window really was.
wine_reg add "$SETTINGS_KEY" /v left /t REG_DWORD /d 321 /f >/dev/null
wine_reg add "$SETTINGS_KEY" /v top /t REG_DWORD /d 123 /f >/dev/null
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6

wine_meter_start "$program"
readings_settle_at -6.0 8 40 30
meter=$(window_wait '^ Sonabar$' 10) || true
[ -n "$meter" ] || fail "no meter window \" Sonabar\" on the screen"
if [ -n "${3:-}" ]; then
  heard=$("$WINE_RUN" "$WINE_DIR" "$3" " Sonabar" | tr -d '\r')
  note "a screen reader hears: $(echo "$heard" | paste -sd '|')"
  for line in "Left level: -6.0 dB" "Right level: -6.0 dB" "Overload lamp: No overload" \
    "Hold readouts:.*"; do
    grep -qx -- "$line" <<<"$heard" || fail "a screen reader does not hear \"$line\""
  done
fi
eval "$(xdotool_here getwindowgeometry --shell "$meter")"
stored_origin=$(window_client_origin "$meter")
note "meter window at $X,$Y, $WIDTH x $HEIGHT"
# The client area is 120 x 387 pixels; the window stands where the settings put it.
[ "$WIDTH" -eq 120 ] && [ "$HEIGHT" -eq 387 ] || fail "client area $WIDTH x $HEIGHT, expected 120 x 387"
if [ -n "${SONABAR_E2E_ARTEFACTS:-}" ]; then
  mkdir -p "$SONABAR_E2E_ARTEFACTS"
  shot=$SESSION_DIR/screen.png
  wine_pixel_shot "$shot"
  pngtopnm "$shot" | pnmcut "$X" "$Y" "$WIDTH" "$HEIGHT" | pnmtopng >"$SONABAR_E2E_ARTEFACTS/windows-meter.png"
fi

# The settings dialog, from a right press on the meter's face (beside the bars).
xdotool_here mousemove --window "$meter" 8 200 click 3
dialog=$(window_wait '^Sonabar$' 10) || true
[ -n "$dialog" ] || fail "a right click did not open the settings dialog"
# The calibration box (Edit1): 196, 26 in the settings panel, which stands at 7, 96.
xdotool_here mousemove --window "$dialog" 220 134 click --repeat 3 1
xdotool_here key --clearmodifiers ctrl+a BackSpace
xdotool_here type --delay 50 -- "-10"
# -6 dBFS against a 0 dB reference at -10 dBFS reads +4.0.
readings_settle_at 4.0 "$(($(readings_count) + 2))" 20 10
# "OK" at 265, 472, 64 x 25.
xdotool_here mousemove --window "$dialog" 297 484 click 1
for _ in $(seq 50); do
  [ "$(settings_value cal)" = "-10" ] && break
  sleep 0.1
done
[ "$(settings_value cal)" = "-10" ] || fail "\"OK\" did not store the calibration: cal is '$(settings_value cal)'"

"$WINE_RUN" "$WINE_DIR" taskkill /im "$(basename "$program")" >/dev/null
meter_wait_exit 10
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after the close request, expected 0"
[ "$(settings_value left)" = 0x141 ] || fail "left is $(settings_value left), expected 321 (0x141)"
[ "$(settings_value top)" = 0x7b ] || fail "top is $(settings_value top), expected 123 (0x7b)"

# Two meters with the same stored place: the second does not hide behind the first but stands
# one step (24 pixels) down and to the right. Both end at the close request with exit code 0.
start_copy() {
  "${METER_ENV[@]}" WINEPREFIX="$WINE_DIR/prefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    timeout -k 5 120 wine "$program" </dev/null >/dev/null 2>"$SESSION_DIR/$1.err" &
}
start_copy first
first_pid=$!
first=$(window_wait '^ Sonabar$' 20) || true
[ -n "$first" ] || fail "the first of two meters showed no window"
at_stored_place() { [ "$(window_client_origin "$first")" = "$stored_origin" ]; }
eventually 10 at_stored_place ||
  fail "the first of two meters stands at $(window_client_origin "$first"), not at $stored_origin"
start_copy second
second_pid=$!
read -r stored_x stored_y <<<"$stored_origin"
one_step_on="$((stored_x + 24)) $((stored_y + 24))"
meter_origins() {
  local window
  for window in $(xdotool_here search --onlyvisible --name '^ Sonabar$' 2>/dev/null); do
    window_client_origin "$window"
  done | paste -sd ',' -
}
second_aside() { [[ ",$(meter_origins)," == *",$one_step_on,"* ]]; }
eventually 20 second_aside ||
  fail "no meter one step from the first at $stored_origin; the meters stand at $(meter_origins)"
[ "$(window_client_origin "$first")" = "$stored_origin" ] || fail "the first meter moved"
"$WINE_RUN" "$WINE_DIR" taskkill /im "$(basename "$program")" >/dev/null
for copy in "first $first_pid" "second $second_pid"; do
  read -r name pid <<<"$copy"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the $name of two meters ended with $status"
  [ -z "$(grep -v '^readings ' "$SESSION_DIR/$name.err" || true)" ] ||
    fail "the $name of two meters wrote: $(head -n 5 "$SESSION_DIR/$name.err")"
done
note "a second meter stood one step down and to the right of the first"

echo "PASS: -6 dBFS read at -6.0, a calibration of -10 at +4.0 and stored by OK; the close request drained, saved the position and ended with 0; a second meter stood one step aside"
