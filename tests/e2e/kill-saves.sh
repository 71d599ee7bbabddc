#!/usr/bin/env bash
# The meter killed (SIGKILL) at random moments of its two saves, many times over, under one
# desktop and sound server:
#
#   close  the meter is moved, asked to close (SIGTERM), and killed 0 to 30 ms later, during
#          its drain or its save of "left", "top" and "showMS";
#   ok     the dialog's calibration, decay and "Always on top" are changed and "OK" pressed,
#          and the meter killed 0 to 50 ms later, during its save of the fourteen values.
#
# After every kill the settings file must read as a settings file, hold either every old or
# every new value of the save (never a new "left" with an old "top"), and no temporary file
# may be left once the next meter has loaded. Kills before and after the save must both
# occur, or the run proved nothing.
#
#   kill-saves.sh PROGRAM [CLOSE_KILLS [OK_KILLS]]      (100 and 100 by default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop-session.sh"
source "$here/settings-file.sh"
source "$here/settings-dialog.sh"

program=${1:?usage: kill-saves.sh PROGRAM [CLOSE_KILLS [OK_KILLS]]}
close_kills=${2:-100}
ok_kills=${3:-100}

# The value NAME holds in the meter's key, as the text after '='; empty when missing. Fails
# unless every line of the key reads as a value of the store's layout.
settings_value_of() {
  local lines
  lines=$(settings_key_lines | grep -v '^[[:space:]]*$' || true)
  ! grep -Evq '^"[^"]+"=(dword:[0-9a-f]{8}|"([^"\\]|\\.)*")$' <<<"$lines" || return 1
  awk -v name="$1" -F= 'tolower($1) == tolower("\"" name "\"") { value = substr($0, length($1) + 2) }
    END { print value }' <<<"$lines"
}

settings_parse_or_fail() {
  [ -f "$SETTINGS_FILE" ] || fail "no settings file"
  head -n 1 "$SETTINGS_FILE" | tr -d '\r' | grep -qx 'Windows Registry Editor Version 5.00' ||
    fail "the settings file lost its first line:
$(head -n 5 "$SETTINGS_FILE")"
  grep -qF "$SETTINGS_KEY" "$SETTINGS_FILE" || fail "the settings file lost the meter's key"
  settings_value_of left >/dev/null || fail "the settings file does not read:
$(cat "$SETTINGS_FILE")"
}

temporaries() {
  find "$(dirname "$SETTINGS_FILE")" -name '.settings.reg.*' | grep -c . || true
}

meter_up() {
  meter_start "$program"
  readings_wait 3 20
  # The settings were loaded under the lock before the first reading: whatever a killed
  # writer left behind is gone by now.
  [ "$(temporaries)" -eq 0 ] || fail "a temporary file outlived the next start: $(
    ls -a "$(dirname "$SETTINGS_FILE")")"
  METER_WINDOW=$(window_wait '^ Sonabar$' 10)
  [ -n "$METER_WINDOW" ] || fail "no meter window"
}

# Kills the meter DELAY_MS milliseconds from now and reaps it.
kill_after() {
  sleep "$(printf '0.%03d' "$1")"
  kill -KILL "$METER_PID" 2>/dev/null || true
  wait "$METER_PID" 2>/dev/null || true
  METER_PID=""
}

old_count=0
new_count=0
torn=()

# Classifies the file after a kill: OLD and NEW are the values of the save, joined with '|'.
judge() {
  local what=$1 old=$2 new=$3 now=$4
  settings_parse_or_fail
  if [ "$now" = "$old" ]; then
    old_count=$((old_count + 1))
  elif [ "$now" = "$new" ]; then
    new_count=$((new_count + 1))
  else
    torn+=("$what: old $old, new $new, found $now")
  fi
}

position_now() { echo "$(settings_value_of left)|$(settings_value_of top)|$(settings_value_of showMS)"; }
dialog_values_now() { echo "$(settings_value_of cal)|$(settings_value_of decay)|$(settings_value_of ontop)"; }

session_begin
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6
settings_seed left=200 top=200 showMS=1 ontop=0

for i in $(seq "$close_kills"); do
  meter_up
  old=$(position_now)
  # Somewhere new on both axes, different from the last place.
  x=$((100 + (i % 2) * 300 + i % 37))
  y=$((120 + (i % 2) * 200 + i % 29))
  xdotool_here windowmove "$METER_WINDOW" "$x" "$y"
  # The window knows its new place once the server's answer has been handled.
  sleep 0.15
  kill -TERM "$METER_PID"
  kill_after $((RANDOM % 31))
  # The stored position is the window's outer edge, so the new pair is only known from the
  # store itself: any pair other than the old is taken as the new one, provided both moved.
  now=$(position_now)
  if [ "$now" = "$old" ]; then
    old_count=$((old_count + 1))
  else
    settings_parse_or_fail
    IFS='|' read -r ol ot _ <<<"$old"
    IFS='|' read -r nl nt _ <<<"$now"
    if [ "$ol" = "$nl" ] || [ "$ot" = "$nt" ]; then
      torn+=("close $i: old $old, found $now")
    else
      new_count=$((new_count + 1))
    fi
  fi
done
close_old=$old_count
close_new=$new_count

for i in $(seq "$ok_kills"); do
  meter_up
  old=$(dialog_values_now)
  # The one flag flips from the stored state, the texts are new each time.
  if [ "${old##*|}" = dword:00000001 ]; then ontop=dword:00000000; else ontop=dword:00000001; fi
  new="\"-$i\"|\"$((i % 9 + 1))$i\"|$ontop"
  dialog=$(dialog_open "$METER_WINDOW")
  dialog_click "$dialog" Edit1
  xdotool_here key --clearmodifiers ctrl+a
  xdotool_here type --delay 5 -- "-$i"
  dialog_click "$dialog" Edit2
  xdotool_here key --clearmodifiers ctrl+a
  xdotool_here type --delay 5 -- "$((i % 9 + 1))$i"
  dialog_click "$dialog" CheckBox2
  read -r bx by _ < <(dialog_control Button1)
  xdotool_here mousemove --window "$dialog" "$bx" "$by" click 1
  kill_after $((RANDOM % 51))
  judge "ok $i" "$old" "$new" "$(dialog_values_now)"
done

# One last clean run: it starts on what the last kill left and ends through its close.
meter_up
kill -TERM "$METER_PID"
meter_wait_exit 10
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after the last close, expected 0"
settings_parse_or_fail
[ "$(temporaries)" -eq 0 ] || fail "a temporary file is left at the end"

note "close: $close_old kills left the old position, $close_new the new one"
note "ok: $((old_count - close_old)) kills left the old values, $((new_count - close_new)) the new ones"
[ "${#torn[@]}" -eq 0 ] || fail "$(printf '%s\n' "torn saves:" "${torn[@]}")"
[ "$close_old" -gt 0 ] && [ "$close_new" -gt 0 ] ||
  fail "the close kills all landed on one side of the save"
[ $((old_count - close_old)) -gt 0 ] && [ $((new_count - close_new)) -gt 0 ] ||
  fail "the \"OK\" kills all landed on one side of the save"
echo "PASS: $((close_kills + ok_kills)) kills during the close and \"OK\": the file always read," \
  "no save landed in part, no temporary file was left"
