#!/usr/bin/env bash
# The meter killed (SIGKILL) at random moments of its two saves, many times over:
#
#   close  the meter is moved and asked to close (SIGTERM), and killed 0 to 40 ms later:
#          during the drain, the save of "left", "top" and "showMS", or after;
#   ok     the dialog's calibration is changed and its lock box flipped, and "OK" is pressed;
#          the meter is killed 0 to 120 ms after the click set off: before, during or after the
#          save of the fifteen values, from "cal" (the first) to "input" (the last).
#
# After every kill the settings file must read as a settings file and hold either every old or
# every new value of the save (never a new "left" with an old "top", a new "cal" with an old
# "Locked"), and no temporary file may be left once the next meter has loaded. Kills before
# and after the save must both occur, or the run proved nothing.
#
# The kills run in four lanes at once (two of each kind), each under a desktop and sound
# server of its own. Under the address sanitizer, which adds nothing to what a kill can show
# and makes every start slower, each lane kills fewer times.
#
# KILL_DURING is the helper that sends the kill (kill_during.cpp): through a handle on the
# meter's process, so that a kill due after the meter has ended by itself reaches nothing.
#
#   kill-saves.sh PROGRAM KILL_DURING [KILLS_PER_LANE]     (50, or 15 under the sanitizer)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != --lane ]; then
  program=${1:?usage: kill-saves.sh PROGRAM KILL_DURING [KILLS_PER_LANE]}
  kill_during=${2:?usage: kill-saves.sh PROGRAM KILL_DURING [KILLS_PER_LANE]}
  if [ -n "${ASAN_OPTIONS:-}" ]; then default=15; else default=50; fi
  per_lane=${3:-$default}
  results=$(mktemp -d /tmp/sonabar-kills.XXXXXX)
  trap '[ -n "${SONABAR_E2E_KEEP:-}" ] || rm -rf "$results"' EXIT
  pids=()
  lanes=(close ok close ok)
  for i in "${!lanes[@]}"; do
    bash "$0" --lane "${lanes[$i]}" "$per_lane" "$program" "$kill_during" "$results/$i.result" \
      >"$results/$i.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for i in "${!pids[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    if [ "$status" -ne 0 ]; then
      failed=1
      echo "--- lane $i (${lanes[$i]}) failed with exit code $status:" >&2
      grep -v '^readings ' "$results/$i.log" | tail -n 40 >&2
    fi
  done
  [ "$failed" -eq 0 ] || exit 1
  declare -A old=([close]=0 [ok]=0) new=([close]=0 [ok]=0)
  for i in "${!lanes[@]}"; do
    read -r o n <"$results/$i.result"
    old[${lanes[$i]}]=$((old[${lanes[$i]}] + o))
    new[${lanes[$i]}]=$((new[${lanes[$i]}] + n))
  done
  for kind in close ok; do
    echo "$kind: ${old[$kind]} kills left the old values, ${new[$kind]} the new ones"
    if [ "${old[$kind]}" -eq 0 ] || [ "${new[$kind]}" -eq 0 ]; then
      echo "FAIL: the $kind kills all landed on one side of the save" >&2
      exit 1
    fi
  done
  echo "PASS: $((4 * per_lane)) kills during the close and \"OK\": the file always read, no" \
    "save landed in part, no temporary file was left"
  exit 0
fi

# One lane: --lane KIND COUNT PROGRAM KILL_DURING RESULT_FILE; writes "OLD NEW" to
# RESULT_FILE.
kind=$2
count=$3
program=$4
kill_during=$5
result_file=$6
source "$here/desktop-session.sh"
source "$here/settings-file.sh"
source "$here/settings-dialog.sh"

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
  readings_wait 1 30
  # The settings were loaded under the lock before the first reading: whatever a killed
  # writer left behind is gone by now.
  [ "$(temporaries)" -eq 0 ] || fail "a temporary file outlived the next start: $(
    ls -la --time-style=+%T.%N "$(dirname "$SETTINGS_FILE")")"
  METER_WINDOW=$(window_wait '^ Sonabar$' 10)
  [ -n "$METER_WINDOW" ] || fail "no meter window"
}

# Does what the rest of the arguments say to the meter (term, or run a command) and kills it
# DELAY_MS milliseconds after; then reaps it, whether the kill or its own close ended it.
kill_during_then_reap() {
  local delay=$1
  shift
  "$kill_during" "$METER_PID" "$delay" "$@" >/dev/null 2>&1 || true
  wait "$METER_PID" 2>/dev/null || true
  METER_PID=""
}

old_count=0
new_count=0

# Compares the file after a kill with the save's old and new values, joined with '|'; for
# a value the caller could not know beforehand, NEW is "?" and any value but the old counts.
judge() {
  local what=$1 old=$2 new=$3 now=$4
  settings_parse_or_fail
  if [ "$now" = "$old" ]; then
    old_count=$((old_count + 1))
    return
  fi
  local -a o n w
  IFS='|' read -r -a o <<<"$old"
  IFS='|' read -r -a n <<<"$new"
  IFS='|' read -r -a w <<<"$now"
  local i
  for i in "${!o[@]}"; do
    if [ "${n[$i]}" = "?" ]; then
      [ "${w[$i]}" != "${o[$i]}" ] || fail "torn save at $what: old $old, found $now"
    else
      [ "${w[$i]}" = "${n[$i]}" ] || fail "torn save at $what: old $old, new $new, found $now"
    fi
  done
  new_count=$((new_count + 1))
}

session_begin
"$PRIVATE_PULSE" tone "$PULSE_DIR" -6
settings_seed left=200 top=200 showMS=1 Locked=0

for i in $(seq "$count"); do
  meter_up
  if [ "$kind" = close ]; then
    old="$(settings_value_of left)|$(settings_value_of top)"
    # Somewhere new on both axes.
    xdotool_here windowmove "$METER_WINDOW" $((100 + (i % 2) * 300 + i % 37)) \
      $((120 + (i % 2) * 200 + i % 29))
    # The window knows its new place once the server's answer has been handled.
    sleep 0.15
    # One kill in four due within 5 ms, as the close is only beginning.
    if [ $((i % 4)) -eq 0 ]; then delay=$((RANDOM % 6)); else delay=$((RANDOM % 41)); fi
    kill_during_then_reap "$delay" term
    # The outer edges saved are only known from the store: both must have moved.
    judge "close $i" "$old" "?|?" "$(settings_value_of left)|$(settings_value_of top)"
  else
    old="$(settings_value_of cal)|$(settings_value_of Locked)"
    dialog=$(dialog_open "$METER_WINDOW")
    if [ "${old##*|}" = dword:00000001 ]; then
      # Locked without a password: an empty box releases it, then the panel takes input.
      dialog_click "$dialog" LockSet
      dialog_type "$dialog" Edit1 "-$i"
      locked=dword:00000000
    else
      dialog_type "$dialog" Edit1 "-$i"
      dialog_click "$dialog" LockSet
      locked=dword:00000001
    fi
    read -r bx by _ < <(dialog_control Button1)
    # The kill may come first, and take the dialog with it before the click.
    kill_during_then_reap $((RANDOM % 121)) run env DISPLAY=":$DISPLAY_NUMBER" \
      xdotool mousemove --window "$dialog" "$bx" "$by" click 1
    judge "ok $i" "$old" "\"-$i\"|$locked" "$(settings_value_of cal)|$(settings_value_of Locked)"
  fi
done

# One last clean run: it starts on what the last kill left and ends through its close.
meter_up
kill -TERM "$METER_PID"
meter_wait_exit 10
[ "$METER_STATUS" -eq 0 ] || fail "exit code $METER_STATUS after the last close, expected 0"
settings_parse_or_fail
[ "$(temporaries)" -eq 0 ] || fail "a temporary file is left at the end"
echo "$old_count $new_count" >"$result_file"
note "$kind: $old_count kills left the old values, $new_count the new ones"
